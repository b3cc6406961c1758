/*
 * Collects output as a list of pieces, each marked as program text or as user bytes, and merges a
 * new piece into the last one when both are of the same kind. print walks the pieces in order and
 * sends each through platform::write or platform::writeUserBytes, stopping once its byte limit is
 * used up. appendTo and bytes read the same list, so order and kind survive copying into another
 * Printout.
 */
#include "app/print/printout.h"

#include "platform/platform.h"

Printout& Printout::add(bool userBytes, const char* bytes, size_t n) {
  if (n == 0) return *this;
  // Merging keeps one piece per switch of kind, so print makes one output call for each run of
  // program text or user bytes.
  if (!pieces_.empty() && pieces_.back().userBytes == userBytes) {
    pieces_.back().bytes.append(bytes, n);
  } else {
    pieces_.push_back(Piece{userBytes, std::string(bytes, n)});
  }
  return *this;
}

Printout& Printout::programText(const std::string& text) {
  return add(false, text.data(), text.size());
}

Printout& Printout::userBytes(const char* bytes, int32_t n) {
  // A zero or negative count adds nothing, so no negative value is ever cast to size_t.
  return n > 0 ? add(true, bytes, static_cast<size_t>(n)) : *this;
}

Printout& Printout::userBytes(const Text& text) {
  return userBytes(text.data(), text.length());
}

size_t Printout::size() const {
  size_t size = 0;
  for (const Piece& piece : pieces_) size += piece.bytes.size();
  return size;
}

void Printout::print(size_t limit) const {
  for (const Piece& piece : pieces_) {
    // With limit 5 and pieces of 3 and 4 bytes, the first is written whole, the second cut to 2
    // bytes, and any later piece is skipped.
    if (limit == 0) return;
    size_t take = piece.bytes.size() < limit ? piece.bytes.size() : limit;
    limit -= take;
    const char* bytes = piece.bytes.data();
    int32_t n = static_cast<int32_t>(take);
    if (piece.userBytes) {
      platform::writeUserBytes(bytes, n);
    } else {
      platform::write(bytes, n);
    }
  }
}

void Printout::appendTo(Printout& to) const {
  for (const Piece& piece : pieces_) {
    to.add(piece.userBytes, piece.bytes.data(), piece.bytes.size());
  }
}

std::string Printout::bytes() const {
  std::string all;
  for (const Piece& piece : pieces_) all += piece.bytes;
  return all;
}
