// TwoEditNames: state names two slips of the keyboard away from a given
// name, for the check of next states that halt the machine where a state
// with rules was meant, when no state is nearer (machine/near_names.h). A
// slip is one character inserted, removed or changed, or two neighbouring
// characters swapped; letter case (of the ASCII letters) is not counted.
// Two slips count only between names the longer of which has
// kTwoEditLength characters or more: in shorter names two slips turn
// almost any name into another ("end" into "q1").
//
// The index cuts every state name into five parts (a name of three or four
// characters into one part per character) and keys each part by its
// number and the name's length. Two slips change at most four parts of a
// name (a swap may straddle two), so a name two slips away holds one part
// unchanged, at most two characters from its place. A look-up hashes the
// parts of the name it is given at those places (at most 125), and compares
// each state found there once, character by character within two of the
// diagonal: its cost follows the name's length and the number of states
// that share a part with it in place, not the number of states.
#ifndef MULTITAPE_MACHINE_TWO_EDIT_NAMES_H_
#define MULTITAPE_MACHINE_TWO_EDIT_NAMES_H_

#include <cstdint>
#include <vector>

#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "machine/state_table.h"

// The length the longer of two names needs for two slips to count.
constexpr int32_t kTwoEditLength = 5;

// The slips between a and b, counted up to three: 0 when they are the same
// but for letter case, 1 or 2, and 3 when they are farther apart. Each
// character is changed at most once (a swapped pair is not changed again).
int32_t slipsUpToThree(const Text& a, const Text& b);

class TwoEditNames {
 public:
  // Indexes the groups' names; the groups must outlive the index.
  explicit TwoEditNames(const PtrList<StateGroup>& groups);
  TwoEditNames(const TwoEditNames&) = delete;
  TwoEditNames& operator=(const TwoEditNames&) = delete;

  // The groups whose names are exactly two slips from name, the longer of
  // the two having kTwoEditLength characters or more, in the groups' order.
  std::vector<int32_t> find(const Text& name) const;

 private:
  struct Entry {
    uint64_t key;
    int32_t group;
  };

  const PtrList<StateGroup>& groups_;
  std::vector<Entry> entries_;  // sorted by key, then group
};

#endif  // MULTITAPE_MACHINE_TWO_EDIT_NAMES_H_
