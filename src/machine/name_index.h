// NameIndex: finds a state's group by its name in constant time. Keys are
// Texts owned elsewhere (the groups' names), compared by length and bytes.
// An open-addressing table of 16 slots at first, doubled whenever an insert
// would fill more than half of them: a search ends at an empty slot, so the
// table must never fill up.
#ifndef MULTITAPE_MACHINE_NAME_INDEX_H_
#define MULTITAPE_MACHINE_NAME_INDEX_H_

#include <cstdint>

#include "foundation/text.h"

class NameIndex {
 public:
  NameIndex();
  ~NameIndex();
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;

  // find's result for a name that is not in the index.
  static constexpr int32_t kMissing = -1;

  // The value stored for a name equal to key, or kMissing.
  int32_t find(const Text& key) const;
  // Stores value for name; name must outlive the index and not be in it yet.
  void insert(const Text* name, int32_t value);

 private:
  struct Slot {
    const Text* name;
    int32_t value;
  };
  static uint32_t hash(const Text& key);
  void rehash(uint32_t newSize);

  Slot* slots_;
  uint32_t size_;  // a power of two
  uint32_t used_;
};

#endif  // MULTITAPE_MACHINE_NAME_INDEX_H_
