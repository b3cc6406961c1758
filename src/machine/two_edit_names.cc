#include "machine/two_edit_names.h"

#include <algorithm>

namespace {

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The slips between a[0, n) and b[0, m) when they are at most `budget`,
// else budget + 1. The common beginning is passed over (a slip there would
// gain nothing); at the first difference each kind of slip is tried, and
// what follows it is compared with one slip less.
int32_t slipsWithin(const char* a, int32_t n, const char* b, int32_t m,
                    int32_t budget) {
  if (n - m > budget || m - n > budget) return budget + 1;
  int32_t p = 0;
  int32_t common = std::min(n, m);
  while (p < common && folded(a[p]) == folded(b[p])) ++p;
  if (p == n && p == m) return 0;
  if (budget == 0) return 1;
  int32_t best = budget + 1;
  // A slip that passes over da characters of a and db of b at p.
  auto after = [&](int32_t da, int32_t db) {
    if (p + da > n || p + db > m) return;
    int32_t rest =
        slipsWithin(a + p + da, n - p - da, b + p + db, m - p - db, budget - 1);
    best = std::min(best, rest + 1);
  };
  after(1, 1);  // changed
  after(1, 0);  // removed from a
  after(0, 1);  // added to a
  if (p + 1 < common && folded(a[p]) == folded(b[p + 1]) &&
      folded(a[p + 1]) == folded(b[p])) {
    after(2, 2);  // swapped
  }
  return best;
}

// Polynomial hashes modulo 2^64 of parts of names, letter case folded; a
// character counts as its byte + 1, so that a NUL byte counts too.
const uint64_t kBase = 1099511628211u;

// The hashes of a name's first i characters, and kBase to the power i.
struct PrefixHashes {
  std::vector<uint64_t> hash;
  std::vector<uint64_t> power;

  explicit PrefixHashes(const Text& name) {
    size_t n = static_cast<size_t>(name.length());
    hash.assign(n + 1, 0);
    power.assign(n + 1, 1);
    for (size_t i = 0; i < n; ++i) {
      uint64_t c = static_cast<unsigned char>(folded(name.data()[i]));
      hash[i + 1] = hash[i] * kBase + c + 1;
      power[i + 1] = power[i] * kBase;
    }
  }
  // The hash of characters [begin, end).
  uint64_t of(int32_t begin, int32_t end) const {
    return hash[end] - hash[begin] * power[end - begin];
  }
};

// A name of `length` characters is cut into partsOf(length) parts; part k
// is [partBegin(length, k), partBegin(length, k + 1)).
int32_t partsOf(int32_t length) {
  return std::min(length, 5);
}
int32_t partBegin(int32_t length, int32_t k) {
  return static_cast<int32_t>(static_cast<int64_t>(k) * length /
                              partsOf(length));
}

// The key of part k with the given hash (among names of one length).
uint64_t keyOf(uint64_t hash, int32_t k) {
  return hash * 0x9E3779B97F4A7C15u + static_cast<uint64_t>(k);
}

// The shortest name cut into parts: a shorter one is never two slips from
// a name of kTwoEditLength characters.
const int32_t kShortest = kTwoEditLength - 2;

}  // namespace

int32_t slipsUpToThree(const Text& a, const Text& b) {
  return slipsWithin(a.data(), a.length(), b.data(), b.length(), 2);
}

TwoEditNames::TwoEditNames(const PtrList<StateGroup>& groups)
    : groups_(groups), seenIn_(static_cast<size_t>(groups.count()), 0) {
  for (int32_t g = 0; g < groups.count(); ++g) {
    int32_t m = groups[g]->name.length();
    if (m >= kShortest) groupsOfLength_[m].push_back(g);
  }
}

const std::vector<TwoEditNames::Entry>& TwoEditNames::partsOfLength(int32_t m) {
  auto known = parts_.find(m);
  if (known != parts_.end()) return known->second;
  std::vector<Entry>& entries = parts_[m];
  auto named = groupsOfLength_.find(m);
  if (named == groupsOfLength_.end()) return entries;
  for (int32_t g : named->second) {
    PrefixHashes hashes(groups_[g]->name);
    for (int32_t k = 0; k < partsOf(m); ++k) {
      uint64_t hash = hashes.of(partBegin(m, k), partBegin(m, k + 1));
      entries.push_back(Entry{keyOf(hash, k), g});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
    return x.key != y.key ? x.key < y.key : x.group < y.group;
  });
  return entries;
}

std::vector<int32_t> TwoEditNames::find(const Text& name) {
  std::vector<int32_t> found;
  int32_t n = name.length();
  if (n < kShortest) return found;
  ++lookUps_;
  PrefixHashes hashes(name);
  auto byKey = [](const Entry& entry, uint64_t key) { return entry.key < key; };
  auto collect = [&](const std::vector<Entry>& entries, uint64_t key) {
    auto it = std::lower_bound(entries.begin(), entries.end(), key, byKey);
    for (; it != entries.end() && it->key == key; ++it) {
      if (found.size() == kTwoEditCompared) return;
      uint32_t& seen = seenIn_[static_cast<size_t>(it->group)];
      if (seen == lookUps_) continue;
      seen = lookUps_;
      found.push_back(it->group);
    }
  };
  for (int32_t m = std::max(kShortest, n - 2); m <= n + 2; ++m) {
    if (std::max(n, m) < kTwoEditLength) continue;
    const std::vector<Entry>& entries = partsOfLength(m);
    if (entries.empty()) continue;
    for (int32_t k = 0; k < partsOf(m); ++k) {
      int32_t begin = partBegin(m, k);
      int32_t length = partBegin(m, k + 1) - begin;
      for (int32_t at = std::max(0, begin - 2);
           at <= begin + 2 && at + length <= n; ++at) {
        collect(entries, keyOf(hashes.of(at, at + length), k));
      }
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](int32_t g) {
                               return slipsUpToThree(groups_[g]->name, name) !=
                                      2;
                             }),
              found.end());
  return found;
}
