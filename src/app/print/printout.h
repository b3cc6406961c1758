// Printout: text kept to be printed later, after what it tells about is
// gone: the program's own text and bytes from the user's files, in order,
// so that each goes through its own output call (platform::write,
// platform::writeShown) when printed. A value: it is copied and moved with
// what carries it (a failure, a report).
#ifndef MULTITAPE_APP_PRINT_PRINTOUT_H_
#define MULTITAPE_APP_PRINT_PRINTOUT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text.h"

class Printout {
 public:
  // The program's own text.
  Printout& own(const std::string& text);
  // Bytes from the user's files.
  Printout& shown(const char* bytes, int32_t n);
  Printout& shown(const Text& text);

  bool empty() const { return pieces_.empty(); }
  void clear() { pieces_.clear(); }
  // Writes every piece through the platform's output calls.
  void print() const;
  // Every piece's bytes as they are, for tests.
  std::string bytes() const;

 private:
  struct Piece {
    bool shown;  // bytes from the user's files
    std::string bytes;
  };
  Printout& add(bool shown, const char* bytes, size_t n);

  std::vector<Piece> pieces_;
};

#endif  // MULTITAPE_APP_PRINT_PRINTOUT_H_
