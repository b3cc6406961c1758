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
// number, among the names of its length. Two slips change at most four parts of
// a name (a swap may straddle two), so a name two slips away holds one part
// unchanged, at most two characters from its place. A look-up hashes the
// parts of the name it is given at those places (at most 125), and compares
// each state found there once, up to kTwoEditCompared of them: from the
// first difference on, each kind of slip is tried, so a comparison takes
// at most 21 passes over the names, most of them cut short. Its cost
// follows the name's length, not the number of states. (Names alike in all but
// a few places, by the thousand, share many parts; only then is a state two
// slips away missed, when it is not among the first kTwoEditCompared found.)
#ifndef MULTITAPE_MACHINE_TWO_EDIT_NAMES_H_
#define MULTITAPE_MACHINE_TWO_EDIT_NAMES_H_

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/ptr_list.h"
#include "foundation/text.h"
#include "machine/state_table.h"

// The length the longer of two names needs for two slips to count.
constexpr int32_t kTwoEditLength = 5;
// The most states a look-up compares with its name.
constexpr size_t kTwoEditCompared = 256;

// The slips between a and b, counted up to three: 0 when they are the same
// but for letter case, 1 or 2, and 3 when they are farther apart. Each
// character is changed at most once (a swapped pair is not changed again).
int32_t slipsUpToThree(const Text& a, const Text& b);

class TwoEditNames {
 public:
  // Indexes the groups' names (the parts of the names of a length when a
  // look-up first needs them); the groups must outlive the index.
  explicit TwoEditNames(const PtrList<StateGroup>& groups);
  TwoEditNames(const TwoEditNames&) = delete;
  TwoEditNames& operator=(const TwoEditNames&) = delete;

  // The groups whose names are exactly two slips from name, the longer of
  // the two having kTwoEditLength characters or more, in the groups' order
  // (among the first kTwoEditCompared groups that share a part with it).
  std::vector<int32_t> find(const Text& name);

 private:
  struct Entry {
    uint64_t key;
    int32_t group;
  };

  // The parts of the names of m characters, indexed when first asked for.
  const std::vector<Entry>& partsOfLength(int32_t m);

  const PtrList<StateGroup>& groups_;
  std::unordered_map<int32_t, std::vector<int32_t>> groupsOfLength_;
  // By length: the names' parts, sorted by key, then group.
  std::unordered_map<int32_t, std::vector<Entry>> parts_;
  // For each group, the look-up that last found it; look-ups counted.
  std::vector<uint32_t> seenIn_;
  uint32_t lookUps_ = 0;
};

#endif  // MULTITAPE_MACHINE_TWO_EDIT_NAMES_H_
