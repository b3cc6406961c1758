// NameIndex: finds a state's group by its name in constant time. Keys are
// Texts owned elsewhere (the groups' names), compared by length and bytes.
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

  // The value stored for a name equal to key, or -1.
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
