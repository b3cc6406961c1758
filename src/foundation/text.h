// Text: the program's string type. A growable buffer of bytes with an
// explicit capacity, length and per-object growth step. Writing operations
// keep a NUL in the cell after the last character, so data() can be handed to
// anything that expects a C string. The buffer always has at least
// capacity() + 1 cells. The capacity grows by fixed steps, as the rules of
// each operation below say; the storage behind it grows geometrically
// (by half again at least), so appending n bytes one step at a time costs
// O(n) whatever the step. Capacities never pass kMaxTextCapacity: a step
// that would is cut to it, and only a length that cannot fit fails.
#ifndef MULTITAPE_FOUNDATION_TEXT_H_
#define MULTITAPE_FOUNDATION_TEXT_H_

#include <cstdint>

// The largest capacity: capacity() + 1 cells must stay a 32-bit count.
constexpr int32_t kMaxTextCapacity = INT32_MAX - 1;

class Text {
 public:
  // No buffer, capacity 0, length 0, growth 100.
  Text();
  // A buffer of capacity + 1 cells with NUL in the last; length 0.
  Text(int32_t capacity, int32_t growth);
  // Growth 20; the string is assigned (capacity = 20 + its length).
  explicit Text(const char* s);
  // Growth 50; one character, capacity 51.
  explicit Text(char ch);
  ~Text() { release(); }

  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  // Frees the buffer; capacity and length become 0, growth stays.
  void release();
  // Sets the capacity to n, keeping the first length() characters; cell n
  // holds NUL. Reallocates only when the storage is smaller, then to n or
  // half again the storage, whichever is more (storageFor). Callers never
  // ask for n below length().
  void reserve(int32_t n);
  // The storage reserve(n) leaves: storage() when it holds n already.
  int32_t storageFor(int32_t n) const;
  // Writes ch into every cell from length() through capacity(), both
  // included. Requires a buffer.
  void fillToCapacity(char ch);

  Text& assign(const Text& source);
  Text& append(const Text& source);
  Text& append(const char* s);
  Text& appendChar(char ch);
  Text& appendInt(int32_t v);
  // Appends n bytes with exactly the capacity that n calls of appendChar
  // would leave, but with at most one reallocation.
  Text& appendEach(const char* bytes, int32_t n);

  char* at(int32_t i) { return data_ + i; }
  const char* at(int32_t i) const { return data_ + i; }
  // Sets the length without writing any cell; 0 <= n <= capacity().
  void setLength(int32_t n) { length_ = n; }

  // Index in this Text of the first occurrence of the first character of the
  // set (taken in set order) that occurs at all; -1 when none does.
  int32_t findAny(const Text& set) const;
  int32_t findAny(const char* set, int32_t count) const;

  // Three-way comparison on signed bytes, looking at the cell after the
  // shorter Text's last character (NUL). See equals() for equality.
  static int compare(const Text& a, const Text& b);
  // Same length and the same bytes.
  bool equals(const Text& other) const;

  char* data() { return data_; }
  const char* data() const { return data_; }
  int32_t capacity() const { return capacity_; }
  int32_t length() const { return length_; }
  int32_t growth() const { return growth_; }
  // The capacity the buffer has room for; at least capacity().
  int32_t storage() const { return storage_; }
  bool hasBuffer() const { return data_ != nullptr; }

 private:
  void appendBytes(const char* bytes, int32_t n);

  char* data_;
  int32_t capacity_;
  int32_t length_;
  int32_t growth_;
  int32_t storage_;  // data_ holds storage_ + 1 cells
};

#endif  // MULTITAPE_FOUNDATION_TEXT_H_
