// Whole-file read and write. Every file the program reads is read whole into
// a Text, and the output file is written whole from one. Names holding one of
// the refused characters / * ? " < > | are refused before the file system is
// touched.
#ifndef MULTITAPE_FILES_WHOLE_FILE_H_
#define MULTITAPE_FILES_WHOLE_FILE_H_

#include "foundation/text.h"

// The refused characters, in the order they are searched for and printed.
extern const char kRefusedCharacters[8];

// Replaces content by the file's bytes. False when the name is refused (the
// seven refused characters are then printed, see setRefusedNamesPrinted, and
// content is untouched), when
// the file cannot be opened (content is then empty) or on a read error.
// On success capacity() is the file's size + 10 and a NUL follows the bytes.
bool readWholeFile(Text& content, const Text& name);

// Whether readWholeFile prints the refused characters; it does until told
// otherwise (a batch run's JSON document is all its output).
void setRefusedNamesPrinted(bool printed);

// Writes content's bytes as the whole file. True only when every byte was
// written and the file is in place. A refused name gives false silently.
// appendMode adds the bytes at the end of an existing file instead.
bool writeWholeFile(const Text& content, const Text& name, bool appendMode);

#endif  // MULTITAPE_FILES_WHOLE_FILE_H_
