/*
 * An open-addressing hash table from name to value that probes linearly from an FNV-1a hash.
 * Insert doubles the table before it would become more than half full, so find always meets an
 * empty slot and stops there.
 */
#include "machine/name_index.h"

NameIndex::NameIndex() : slots_(nullptr), size_(0), used_(0) {
  rehash(16);
}

NameIndex::~NameIndex() {
  delete[] slots_;
}

uint32_t NameIndex::hash(const Text& key) {
  uint32_t h = 2166136261u;  // FNV-1a
  const unsigned char* p = reinterpret_cast<const unsigned char*>(key.data());
  for (int32_t i = 0; i < key.length(); ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

int32_t NameIndex::find(const Text& key) const {
  uint32_t mask = size_ - 1;
  for (uint32_t i = hash(key) & mask;; i = (i + 1) & mask) {
    if (slots_[i].name == nullptr) return kMissing;
    if (slots_[i].name->equals(key)) return slots_[i].value;
  }
}

void NameIndex::insert(const Text* name, int32_t value) {
  // With 16 slots and 8 used, a ninth insert gives 18 > 16, so the table grows to 32 first.
  if ((used_ + 1) * 2 > size_) rehash(size_ * 2);
  uint32_t mask = size_ - 1;
  uint32_t i = hash(*name) & mask;
  while (slots_[i].name != nullptr) i = (i + 1) & mask;
  slots_[i].name = name;
  slots_[i].value = value;
  ++used_;
}

void NameIndex::rehash(uint32_t newSize) {
  Slot* old = slots_;
  uint32_t oldSize = size_;
  slots_ = new Slot[newSize]();
  size_ = newSize;
  used_ = 0;
  for (uint32_t i = 0; i < oldSize; ++i) {
    if (old[i].name != nullptr) insert(old[i].name, old[i].value);
  }
  delete[] old;
}
