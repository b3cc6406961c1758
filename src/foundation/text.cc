#include "foundation/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The capacity the growth rules ask for (wanted), cut to the largest there
// is; a length the operation needs (needed) beyond that is memory the
// program cannot have.
int32_t capacityFor(int64_t wanted, int64_t needed) {
  if (needed > kMaxTextCapacity) throw std::bad_alloc();
  return static_cast<int32_t>(std::min<int64_t>(wanted, kMaxTextCapacity));
}

}  // namespace

Text::Text()
    : data_(nullptr), capacity_(0), length_(0), growth_(100), storage_(0) {}

Text::Text(int32_t capacity, int32_t growth)
    : data_(nullptr), capacity_(0), length_(0), growth_(growth), storage_(0) {
  reserve(capacity);
}

Text::Text(const char* s)
    : data_(nullptr), capacity_(0), length_(0), growth_(20), storage_(0) {
  int32_t n = static_cast<int32_t>(std::strlen(s));
  if (capacity_ <= n) reserve(capacityFor(int64_t{growth_} + n, n));
  std::memcpy(data_, s, n);
  length_ = n;
  data_[n] = '\0';
}

Text::Text(char ch)
    : data_(nullptr), capacity_(0), length_(0), growth_(50), storage_(0) {
  appendChar(ch);
}

void Text::release() {
  std::free(data_);
  data_ = nullptr;
  capacity_ = 0;
  length_ = 0;
  storage_ = 0;
}

int32_t Text::storageFor(int32_t n) const {
  if (data_ != nullptr && n <= storage_) return storage_;
  // A first buffer is exactly as large as asked; a growing one takes half
  // again its size at least, so that growth by small steps (a tape's four
  // cells) copies each byte a bounded number of times on the whole.
  int64_t half = data_ == nullptr ? 0 : int64_t{storage_} / 2;
  return static_cast<int32_t>(std::max<int64_t>(
      n, std::min<int64_t>(int64_t{storage_} + half, kMaxTextCapacity)));
}

void Text::reserve(int32_t n) {
  if (data_ == nullptr || n > storage_) {
    int32_t cells = storageFor(n);
    // realloc keeps the old cells; only the first length() of them matter.
    void* grown = std::realloc(data_, static_cast<size_t>(cells) + 1);
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    storage_ = cells;
  }
  capacity_ = n;
  data_[n] = '\0';
}

void Text::fillToCapacity(char ch) {
  std::memset(data_ + length_, static_cast<unsigned char>(ch),
              static_cast<size_t>(capacity_ - length_) + 1);
}

Text& Text::assign(const Text& source) {
  int32_t n = source.length_;
  if (capacity_ <= n) {
    length_ = 0;
    reserve(capacityFor(int64_t{growth_} + n, n));
  }
  if (n > 0) std::memmove(data_, source.data_, n);
  length_ = n;
  data_[n] = '\0';
  return *this;
}

void Text::appendBytes(const char* bytes, int32_t n) {
  if (capacity_ - length_ <= n) {
    // Appending a Text to itself: find the bytes again after the move.
    bool own = data_ != nullptr && bytes >= data_ && bytes <= data_ + capacity_;
    std::ptrdiff_t offset = own ? bytes - data_ : 0;
    reserve(
        capacityFor(int64_t{capacity_} + growth_ + n, int64_t{length_} + n));
    if (own) bytes = data_ + offset;
  }
  if (n > 0) std::memmove(data_ + length_, bytes, n);
  length_ += n;
  data_[length_] = '\0';
}

Text& Text::append(const Text& source) {
  if (source.data_ == nullptr) return *this;
  appendBytes(source.data_, source.length_);
  return *this;
}

Text& Text::append(const char* s) {
  appendBytes(s, static_cast<int32_t>(std::strlen(s)));
  return *this;
}

Text& Text::appendChar(char ch) {
  if (capacity_ - length_ < 1) {
    reserve(
        capacityFor(int64_t{capacity_} + growth_ + 1, int64_t{length_} + 1));
  }
  data_[length_] = ch;
  length_ += 1;
  data_[length_] = '\0';
  return *this;
}

Text& Text::appendEach(const char* bytes, int32_t n) {
  if (n <= 0) return *this;
  // appendChar grows by growth + 1 each time the room runs out; find the
  // capacity that sequence ends with and reserve it once.
  int64_t capacity = capacity_;
  int64_t needed = static_cast<int64_t>(length_) + n;
  if (capacity < needed) {
    int64_t step = static_cast<int64_t>(growth_) + 1;
    if (step <= 0) {
      for (int32_t i = 0; i < n; ++i) appendChar(bytes[i]);
      return *this;
    }
    // The first growth happens when length reaches capacity; each growth
    // adds step cells.
    int64_t growths = (needed - capacity + step - 1) / step;
    reserve(capacityFor(capacity + growths * step, needed));
  }
  std::memcpy(data_ + length_, bytes, n);
  length_ += n;
  data_[length_] = '\0';
  return *this;
}

Text& Text::appendInt(int32_t v) {
  if (capacity_ <= int64_t{length_} + 25) {
    // At most 11 characters: a sign and ten digits.
    reserve(
        capacityFor(int64_t{growth_} + length_ + 25, int64_t{length_} + 11));
  }
  // The magnitude in unsigned arithmetic, so the most negative value has
  // one too.
  uint32_t magnitude = static_cast<uint32_t>(v);
  if (v < 0) {
    data_[length_++] = '-';
    magnitude = 0u - magnitude;
  }
  int32_t first = length_;
  do {
    data_[length_++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  data_[length_] = '\0';
  for (int32_t i = first, j = length_ - 1; i < j; ++i, --j) {
    char swap = data_[i];
    data_[i] = data_[j];
    data_[j] = swap;
  }
  return *this;
}

int32_t Text::findAny(const char* set, int32_t count) const {
  for (int32_t s = 0; s < count; ++s) {
    for (int32_t i = 0; i < length_; ++i) {
      if (data_[i] == set[s]) return i;
    }
  }
  return -1;
}

int32_t Text::findAny(const Text& set) const {
  return findAny(set.data_, set.length_);
}

int Text::compare(const Text& a, const Text& b) {
  int32_t i = 0;
  while (i < a.length_ && i < b.length_ && a.data_[i] == b.data_[i]) ++i;
  signed char x = a.data_ ? static_cast<signed char>(a.data_[i]) : 0;
  signed char y = b.data_ ? static_cast<signed char>(b.data_[i]) : 0;
  if (x < y) return -1;
  if (x > y) return 1;
  return 0;
}

bool Text::equals(const Text& other) const {
  return length_ == other.length_ &&
         (length_ == 0 || std::memcmp(data_, other.data_, length_) == 0);
}
