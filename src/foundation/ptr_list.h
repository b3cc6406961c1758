// PtrList: the owning list of what a task's files make (the state groups,
// their rules, the tapes, the listing's names). A growable array of
// pointers to individually allocated objects, which the list owns and
// deletes. Growing moves only the pointers, so an element (and anything
// inside it) keeps its address for its whole life. Everything else (the
// batch's cases and results, reports, the platform's buffers) is kept in
// standard containers. Capacity runs 0, 101, 202, ... (each step the
// growth of 100 and one more); a list first grown to another capacity
// steps from there (a StateGroup's rules: 1, 102, 203, ...). The slot
// array behind it grows geometrically (by half again at least), so n
// pushes cost O(n). The capacity stops at kMaxListCapacity.
#ifndef MULTITAPE_FOUNDATION_PTR_LIST_H_
#define MULTITAPE_FOUNDATION_PTR_LIST_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "foundation/text.h"

// The largest capacity: capacity() + 1 slots must stay a 32-bit count.
constexpr int32_t kMaxListCapacity = INT32_MAX - 1;

template <typename T>
class PtrList {
 public:
  PtrList()
      : slots_(nullptr), capacity_(0), count_(0), growth_(100), storage_(0) {}
  ~PtrList() { clear(); }

  PtrList(const PtrList&) = delete;
  PtrList& operator=(const PtrList&) = delete;

  // Appends p and takes ownership of it; a null pointer is ignored.
  void push(T* p) {
    if (p == nullptr) return;
    makeRoom();
    delete slots_[count_];
    slots_[count_++] = p;
  }

  // Appends a copy of a Text (lists of Text only); null is ignored. A slot
  // that still holds a Text is reused.
  void pushCopy(const Text* t) {
    if (t == nullptr) return;
    makeRoom();
    if (slots_[count_] == nullptr) slots_[count_] = new Text();
    slots_[count_]->assign(*t);
    ++count_;
  }

  // Sets the capacity to n (never below count()): slots 0 .. n. The
  // pointers move to a new slot array only when the old one is too small:
  // a first array of exactly n + 1 entries, a later one of n + 1 or half
  // again the old size, whichever is more.
  void grow(int32_t n) {
    if (slots_ == nullptr || n > storage_) {
      int64_t half = slots_ == nullptr ? 0 : int64_t{storage_} / 2;
      int32_t size = static_cast<int32_t>(std::max<int64_t>(
          n, std::min<int64_t>(int64_t{storage_} + half, kMaxListCapacity)));
      T** grown = new T*[static_cast<size_t>(size) + 1];
      for (int32_t i = 0; i < count_; ++i) grown[i] = slots_[i];
      for (int32_t i = count_; i <= size; ++i) grown[i] = nullptr;
      delete[] slots_;
      slots_ = grown;
      storage_ = size;
    }
    capacity_ = n;
  }

  // Deletes every owned element and frees the slot array.
  void clear() {
    if (slots_ != nullptr) {
      for (int32_t i = 0; i <= storage_; ++i) delete slots_[i];
      delete[] slots_;
    }
    slots_ = nullptr;
    capacity_ = 0;
    count_ = 0;
    storage_ = 0;
  }

  T* operator[](int32_t i) const { return slots_[i]; }
  T* const* slots() const { return slots_; }
  int32_t count() const { return count_; }
  int32_t capacity() const { return capacity_; }
  int32_t growth() const { return growth_; }
  // The capacity the slot array has room for; at least capacity().
  int32_t storage() const { return storage_; }

 private:
  // A step past kMaxListCapacity is cut to it; a full list at that size
  // cannot take one more.
  void makeRoom() {
    if (count_ < capacity_) return;
    if (count_ >= kMaxListCapacity) throw std::bad_alloc();
    grow(static_cast<int32_t>(
        std::min<int64_t>(int64_t{capacity_} + growth_ + 1, kMaxListCapacity)));
  }

  T** slots_;
  int32_t capacity_;
  int32_t count_;
  int32_t growth_;
  int32_t storage_;  // slots_ holds storage_ + 1 entries
};

#endif  // MULTITAPE_FOUNDATION_PTR_LIST_H_
