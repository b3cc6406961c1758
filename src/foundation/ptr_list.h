// PtrList: the program's container. A growable array of pointers to
// individually allocated objects, which the list owns and deletes. Growing
// moves only the pointers, so an element (and anything inside it) keeps its
// address for its whole life. Capacity runs 0, 101, 202, ... (step 100).
#ifndef MULTITAPE_FOUNDATION_PTR_LIST_H_
#define MULTITAPE_FOUNDATION_PTR_LIST_H_

#include <cstddef>
#include <cstdint>

#include "foundation/text.h"

template <typename T>
class PtrList {
 public:
  PtrList() : slots_(nullptr), capacity_(0), count_(0), growth_(100) {}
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

  // Moves the pointers to a slot array of n + 1 entries.
  void grow(int32_t n) {
    T** grown = new T*[static_cast<size_t>(n) + 1];
    for (int32_t i = 0; i < count_; ++i) grown[i] = slots_[i];
    for (int32_t i = count_; i <= n; ++i) grown[i] = nullptr;
    delete[] slots_;
    slots_ = grown;
    capacity_ = n;
  }

  // Deletes every owned element and frees the slot array.
  void clear() {
    if (slots_ != nullptr) {
      for (int32_t i = 0; i <= capacity_; ++i) delete slots_[i];
      delete[] slots_;
    }
    slots_ = nullptr;
    capacity_ = 0;
    count_ = 0;
  }

  T* operator[](int32_t i) const { return slots_[i]; }
  T* const* slots() const { return slots_; }
  int32_t count() const { return count_; }
  int32_t capacity() const { return capacity_; }
  int32_t growth() const { return growth_; }

 private:
  void makeRoom() {
    if (count_ + 1 > capacity_) grow(capacity_ + growth_ + 1);
  }

  T** slots_;
  int32_t capacity_;
  int32_t count_;
  int32_t growth_;
};

#endif  // MULTITAPE_FOUNDATION_PTR_LIST_H_
