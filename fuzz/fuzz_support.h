// Helpers shared by the fuzz targets: a private working directory, file
// names confined to it, the failure messages a run may end with, and the
// check that stops the fuzzer on a broken expectation.
#ifndef MULTITAPE_FUZZ_FUZZ_SUPPORT_H_
#define MULTITAPE_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Creates a fresh temporary directory, makes it the current directory and
// removes it with everything in it at exit. Call once, before any file use.
void enterPrivateDirectory();
// Removes everything inside the current (private) directory.
void clearPrivateDirectory();

// A name that the platform layer resolves inside the current directory: not
// empty, no NUL, no "..", no leading slash or backslash and no colon.
bool isConfinedName(const std::string& name);
// Writes bytes as the whole file at a confined name (backslashes are
// directory separators, as the platform maps them), creating the folders on
// the way. False when it cannot (the name is then simply not there).
bool writeConfinedFile(const std::string& name, const std::string& bytes);
// The whole content of a file of the private directory; "" when missing.
std::string readConfinedFile(const std::string& name);

// True when message is one of the failure message constants.
bool isKnownFailure(const char* message);

// Splits data at the first occurrence of separator; the part after it is
// left in rest (empty when the separator is missing).
std::string takeUntil(const uint8_t*& data, size_t& size,
                      const std::string& separator);

// Aborts with a message when a property of the run does not hold, so the
// fuzzer keeps the input that broke it.
void require(bool condition, const char* what);

}  // namespace fuzz

#endif  // MULTITAPE_FUZZ_FUZZ_SUPPORT_H_
