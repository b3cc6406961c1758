#include "machine/two_edit_names.h"

#include <algorithm>

namespace {

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

const int32_t kFar = 3;

// The slips between a[0, i) and b[0, j) for the five j from i - 2 to
// i + 2 (index j - i + 2), capped at kFar.
struct BandRow {
  int32_t slips[5];

  int32_t least() const { return *std::min_element(slips, slips + 5); }
};

// Row i of the band from rows i - 1 and i - 2.
void nextRow(const char* a, int32_t i, const char* b, int32_t m,
             const BandRow& before, const BandRow& previous, BandRow& row) {
  for (int32_t o = 0; o < 5; ++o) {
    int32_t j = i + o - 2;
    if (j < 0 || j > m) {
      row.slips[o] = kFar;
      continue;
    }
    if (j == 0) {
      row.slips[o] = std::min(i, kFar);
      continue;
    }
    char x = folded(a[i - 1]);
    char y = folded(b[j - 1]);
    int32_t d = previous.slips[o] + (x == y ? 0 : 1);       // kept or changed
    if (o < 4) d = std::min(d, previous.slips[o + 1] + 1);  // a[i - 1] removed
    if (o > 0) d = std::min(d, row.slips[o - 1] + 1);       // b[j - 1] added
    if (i >= 2 && j >= 2 && x == folded(b[j - 2]) && folded(a[i - 2]) == y) {
      d = std::min(d, before.slips[o] + 1);  // swapped
    }
    row.slips[o] = std::min(d, kFar);
  }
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

// The key of part k, with the given hash, of a name of `length` characters.
uint64_t keyOf(uint64_t hash, int32_t length, int32_t k) {
  return hash * 0x9E3779B97F4A7C15u + static_cast<uint64_t>(length) * 8u +
         static_cast<uint64_t>(k);
}

// The shortest name cut into parts: a shorter one is never two slips from
// a name of kTwoEditLength characters.
const int32_t kShortest = kTwoEditLength - 2;

}  // namespace

int32_t slipsUpToThree(const Text& a, const Text& b) {
  int32_t n = a.length();
  int32_t m = b.length();
  if (n - m > 2 || m - n > 2) return kFar;
  BandRow rows[3];
  for (int32_t o = 0; o < 5; ++o) {
    int32_t j = o - 2;
    rows[1].slips[o] = j >= 0 && j <= m ? std::min(j, kFar) : kFar;
    rows[0].slips[o] = kFar;
  }
  for (int32_t i = 1; i <= n; ++i) {
    const BandRow& before = rows[(i + 2) % 3];
    const BandRow& previous = rows[i % 3];
    BandRow& row = rows[(i + 1) % 3];
    nextRow(a.data(), i, b.data(), m, before, previous, row);
    // A later row takes a slip more than this row or, by a swap, than the
    // row before it.
    if (row.least() >= kFar && previous.least() >= kFar - 1) return kFar;
  }
  return rows[(n + 1) % 3].slips[m - n + 2];
}

TwoEditNames::TwoEditNames(const PtrList<StateGroup>& groups)
    : groups_(groups) {
  for (int32_t g = 0; g < groups.count(); ++g) {
    const Text& name = groups[g]->name;
    int32_t m = name.length();
    if (m < kShortest) continue;
    PrefixHashes hashes(name);
    for (int32_t k = 0; k < partsOf(m); ++k) {
      uint64_t hash = hashes.of(partBegin(m, k), partBegin(m, k + 1));
      entries_.push_back(Entry{keyOf(hash, m, k), g});
    }
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& x, const Entry& y) {
              return x.key != y.key ? x.key < y.key : x.group < y.group;
            });
}

std::vector<int32_t> TwoEditNames::find(const Text& name) const {
  std::vector<int32_t> found;
  int32_t n = name.length();
  if (n < kShortest) return found;
  PrefixHashes hashes(name);
  auto byKey = [](const Entry& entry, uint64_t key) { return entry.key < key; };
  for (int32_t m = std::max(kShortest, n - 2); m <= n + 2; ++m) {
    if (std::max(n, m) < kTwoEditLength) continue;
    for (int32_t k = 0; k < partsOf(m); ++k) {
      int32_t begin = partBegin(m, k);
      int32_t length = partBegin(m, k + 1) - begin;
      for (int32_t at = std::max(0, begin - 2);
           at <= begin + 2 && at + length <= n; ++at) {
        uint64_t key = keyOf(hashes.of(at, at + length), m, k);
        auto it =
            std::lower_bound(entries_.begin(), entries_.end(), key, byKey);
        for (; it != entries_.end() && it->key == key; ++it) {
          found.push_back(it->group);
        }
      }
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](int32_t g) {
                               return slipsUpToThree(groups_[g]->name, name) !=
                                      2;
                             }),
              found.end());
  return found;
}
