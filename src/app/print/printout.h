// Printout: text kept to be printed later, after what it tells about is
// gone: the program's own text and bytes from the user's files, in order,
// so that each goes through its own output call (platform::write,
// platform::writeUserBytes) when printed. A value: it is copied and moved with
// what carries it (a failure, a report).
#ifndef MULTITAPE_APP_PRINT_PRINTOUT_H_
#define MULTITAPE_APP_PRINT_PRINTOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text.h"

class Printout {
 public:
  // The program's own text, written as it is.
  Printout& programText(const std::string& text);
  // Bytes from the user's files, written as platform::writeUserBytes shows
  // them.
  Printout& userBytes(const char* bytes, int32_t n);
  Printout& userBytes(const Text& text);

  bool empty() const { return pieces_.empty(); }
  void clear() { pieces_.clear(); }
  // The bytes of all pieces.
  size_t size() const;
  // Writes every piece through the platform's output calls; with a
  // limit, only the first `limit` bytes.
  void print(size_t limit = SIZE_MAX) const;
  // Adds every piece, in order, at the end of `to`.
  void appendTo(Printout& to) const;
  // Every piece's bytes as they are, for tests.
  std::string bytes() const;

 private:
  struct Piece {
    bool userBytes;  // bytes from the user's files
    std::string bytes;
  };
  Printout& add(bool userBytes, const char* bytes, size_t n);

  std::vector<Piece> pieces_;
};

#endif  // MULTITAPE_APP_PRINT_PRINTOUT_H_
