#include "machine/shadowed_rules.h"

#include <cstring>

namespace {

// Whether every byte of the later set is in the earlier one; an empty
// earlier set holds them all, an empty later set is held only by one.
bool coversSet(const char* earlier, int32_t n, const char* later, int32_t m) {
  if (n == 0) return true;
  if (m == 0) return false;
  if (n == 1) {  // most sets hold one symbol: no call for those
    for (int32_t i = 0; i < m; ++i) {
      if (later[i] != earlier[0]) return false;
    }
    return true;
  }
  for (int32_t i = 0; i < m; ++i) {
    if (std::memchr(earlier, later[i], static_cast<size_t>(n)) == nullptr) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool coversRule(const Transition& earlier, const Transition& later) {
  const char* a = earlier.listingText.data();
  const char* b = later.listingText.data();
  for (int32_t i = 0; i < later.tapeCount; ++i) {
    int32_t aStart = earlier.readSetStart(i);
    int32_t bStart = later.readSetStart(i);
    if (!coversSet(a + aStart, earlier.readSetEnd(i) - aStart, b + bStart,
                   later.readSetEnd(i) - bStart)) {
      return false;
    }
  }
  return true;
}

int32_t shadowingRule(const StateGroup& group, int32_t t) {
  const Transition& rule = *group.transitions[t];
  int32_t first = t > kShadowWindow ? t - kShadowWindow : 0;
  for (int32_t e = first; e < t; ++e) {
    if (coversRule(*group.transitions[e], rule)) return e;
  }
  return kNoRuleIndex;
}
