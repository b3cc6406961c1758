// NearNames: state names that are nearly the same as a given name, for the
// check of next states that halt the machine where a state with rules was
// meant. Two names are near when they are the same but for letter case, or
// when one slip of the keyboard makes them the same: one character
// inserted, removed or changed, or two neighbouring characters swapped
// (letter case not counted). Letter case is that of the ASCII letters.
//
// The index holds a key for every variant of every state name: the name
// itself and the name with one character taken out. Two near names share a
// variant (a swap of characters p and p + 1: the name without p in one,
// without p + 1 in the other), so a look-up hashes the variants of the name
// it is given and compares only the states that share one, each state
// once: its cost follows the name's length and the number of states near
// it, not the number of states. A state is indexed once per distinct
// variant (the variants of "aaaa" are two), and the states found for a
// name are kept, so many rules that go to the same name cost one search.
#ifndef MULTITAPE_MACHINE_NEAR_NAMES_H_
#define MULTITAPE_MACHINE_NEAR_NAMES_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "machine/state_table.h"

// 0 when a and b are the same but for letter case, 1 when they are near
// (one character inserted, removed or changed, or two neighbouring ones
// swapped), 2 when they are farther apart.
int32_t nameDistance(const Text& a, const Text& b);

class NearNames {
 public:
  // Indexes the groups' names; the groups must outlive the index.
  explicit NearNames(const PtrList<StateGroup>& groups);
  NearNames(const NearNames&) = delete;
  NearNames& operator=(const NearNames&) = delete;

  // The groups whose names are near name: those the same but for letter
  // case first, then the others, each in the groups' order.
  const std::vector<int32_t>& find(const Text& name);

 private:
  struct Entry {
    uint64_t key;
    int32_t group;
  };

  std::vector<int32_t> search(const Text& name) const;

  const PtrList<StateGroup>& groups_;
  std::vector<Entry> entries_;  // sorted by key, then group; no repeats
  // find's results by the names asked for.
  std::unordered_map<std::string, std::vector<int32_t>> found_;
};

#endif  // MULTITAPE_MACHINE_NEAR_NAMES_H_
