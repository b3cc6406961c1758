// KeyDecoder: the keys of an interactive mode from the bytes of standard
// input. A byte is a key; a terminal sends the arrow keys as escape
// sequences (ESC [ A .. D, or ESC O A .. D in its application mode),
// which become one key each, also with a modifier (ESC [ 1 ; 5 C). Any
// other sequence after ESC [ (a function key) is read to its end and
// becomes kOtherKey. ESC followed by anything else is the escape key, and
// the byte after it is the next key.
#ifndef MULTITAPE_PLATFORM_KEY_DECODER_H_
#define MULTITAPE_PLATFORM_KEY_DECODER_H_

#include "platform/platform.h"

namespace platform {

class KeyDecoder {
 public:
  static constexpr int kEscape = 0x1B;

  // The next key. next(wait) gives the next byte (0 .. 255), or -1 when
  // none comes: at the end of input, or, when wait is false, when none
  // follows soon (the rest of an escape sequence arrives at once). A first
  // byte may also be one of the codes above 255 (kWindowChanged), which
  // is passed on; -1 there gives kEndOfKeys.
  // Whether a byte read after ESC waits to be the next key.
  bool hasPending() const { return pending_ >= 0; }

  template <typename Next>
  int decode(Next next) {
    int first = pending_;
    pending_ = -1;
    if (first < 0) first = next(true);
    if (first < 0) return kEndOfKeys;
    if (first != kEscape) return first;
    int second = next(false);
    if (second == '[') return finishControlSequence(next);
    if (second == 'O') return arrowOrOther(next(false));
    pending_ = second;
    return kEscape;
  }

 private:
  // A control sequence: parameter and intermediate bytes, then a final
  // byte (0x40 .. 0x7E).
  template <typename Next>
  int finishControlSequence(Next next) {
    for (;;) {
      int c = next(false);
      if (c < 0x20 || c > 0x7E) return kOtherKey;
      if (c >= 0x40) return arrowOrOther(c);
    }
  }

  static int arrowOrOther(int final) {
    switch (final) {
      case 'A':
        return kUpKey;
      case 'B':
        return kDownKey;
      case 'C':
        return kRightKey;
      case 'D':
        return kLeftKey;
      default:
        return kOtherKey;
    }
  }

  int pending_ = -1;  // a byte read after ESC, the next key's
};

}  // namespace platform

#endif  // MULTITAPE_PLATFORM_KEY_DECODER_H_
