// Where the program's two string types meet. Text holds the data the task's
// files carry (file contents, names, tapes, rule text), as the machine reads
// and changes it; std::string holds the program's own English text and the
// bytes kept for a report (the batch's cases file and its results, the
// pieces of a Printout). A Text becomes a std::string, and a std::string's
// bytes go into a Text, only through these functions.
#ifndef MULTITAPE_FOUNDATION_TEXT_CONVERSION_H_
#define MULTITAPE_FOUNDATION_TEXT_CONVERSION_H_

#include <cstdint>
#include <string>

#include "foundation/text.h"

// The Text's bytes, NUL bytes included; "" for a Text without a buffer.
std::string stringOf(const Text& text);
// The bytes [begin, end) of the Text.
std::string stringOf(const Text& text, int32_t begin, int32_t end);
// A name as the operating system gets it: the bytes up to the first NUL.
std::string nameOf(const Text& name);
// Appends the bytes (NUL bytes included) to the Text.
Text& appendString(Text& text, const std::string& bytes);

#endif  // MULTITAPE_FOUNDATION_TEXT_CONVERSION_H_
