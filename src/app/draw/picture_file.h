// Where a picture goes: a file the command line names (--trace FILE.svg,
// --plot FILE.svg), relative to the directory the program started in, not
// to the task directory the mode has entered.
#ifndef MULTITAPE_APP_DRAW_PICTURE_FILE_H_
#define MULTITAPE_APP_DRAW_PICTURE_FILE_H_

#include <string>

// Writes the picture to the file `name` (a native path), replacing it.
// When it cannot, prints "cannot write the picture 'NAME'" (the name's
// bytes escaped as a picture escapes them) and returns false. The platform
// must be started.
bool writePictureFile(const char* name, const std::string& picture);

#endif  // MULTITAPE_APP_DRAW_PICTURE_FILE_H_
