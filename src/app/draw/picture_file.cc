/*
 * Writes a picture to a file named relative to the start directory and tells the user when that
 * fails.
 */
#include "app/draw/picture_file.h"

#include <cstring>

#include "app/draw/escaped_bytes.h"
#include "platform/platform.h"

bool writePictureFile(const char* name, const std::string& picture) {
  // A failure to enter the start directory and a failure to replace the file give the same
  // message.
  if (platform::enterStartDirectory() &&
      platform::replaceFile(name, picture.data(),
                            static_cast<int32_t>(picture.size()))) {
    return true;
  }
  std::string line =
      "cannot write the picture '" +
      escapedBytes(name, static_cast<int32_t>(std::strlen(name))) + "'\n";
  platform::write(line.c_str());
  return false;
}
