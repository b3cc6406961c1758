#include "app/print/printout.h"

#include "platform/platform.h"

Printout& Printout::add(bool shown, const char* bytes, size_t n) {
  if (n == 0) return *this;
  if (!pieces_.empty() && pieces_.back().shown == shown) {
    pieces_.back().bytes.append(bytes, n);
  } else {
    pieces_.push_back(Piece{shown, std::string(bytes, n)});
  }
  return *this;
}

Printout& Printout::own(const std::string& text) {
  return add(false, text.data(), text.size());
}

Printout& Printout::shown(const char* bytes, int32_t n) {
  return n > 0 ? add(true, bytes, static_cast<size_t>(n)) : *this;
}

Printout& Printout::shown(const Text& text) {
  return shown(text.data(), text.length());
}

void Printout::print() const {
  for (const Piece& piece : pieces_) {
    const char* bytes = piece.bytes.data();
    int32_t n = static_cast<int32_t>(piece.bytes.size());
    if (piece.shown) {
      platform::writeShown(bytes, n);
    } else {
      platform::write(bytes, n);
    }
  }
}

std::string Printout::bytes() const {
  std::string all;
  for (const Piece& piece : pieces_) all += piece.bytes;
  return all;
}
