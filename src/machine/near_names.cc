#include "machine/near_names.h"

#include <algorithm>
#include <utility>

namespace {

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a[0, n) and b[0, n) are the same but for letter case.
bool sameFolded(const char* a, const char* b, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

// Polynomial hashes modulo 2^64 of a name's variants, letter case folded.
// A character counts as its byte + 1, so that a NUL byte counts too.
const uint64_t kBase = 1099511628211u;

uint64_t value(char c) {
  return static_cast<uint64_t>(static_cast<unsigned char>(folded(c))) + 1;
}

// Variants of different lengths get different keys but for collisions.
uint64_t keyOf(uint64_t hash, int32_t length) {
  return hash + static_cast<uint64_t>(length) * 0x9E3779B97F4A7C15u;
}

// keys[0]: the name's key; keys[p + 1]: the key of the name without its
// character p. Each one from the hashes of the part before p and the part
// after it, so all of them cost one pass over the name.
void variantKeys(const Text& name, std::vector<uint64_t>& keys) {
  int32_t n = name.length();
  const char* bytes = name.data();
  std::vector<uint64_t> prefix(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 0; i < n; ++i)
    prefix[i + 1] = prefix[i] * kBase + value(bytes[i]);
  keys.assign(static_cast<size_t>(n) + 1, 0);
  keys[0] = keyOf(prefix[n], n);
  uint64_t suffix = 0;  // the hash of the part after p, as if it ended the name
  uint64_t power = 1;   // kBase to the power of that part's length
  for (int32_t p = n - 1; p >= 0; --p) {
    keys[p + 1] = keyOf(prefix[p] * power + suffix, n - 1);
    suffix += value(bytes[p]) * power;
    power *= kBase;
  }
}

}  // namespace

int32_t nameDistance(const Text& a, const Text& b) {
  const Text& shorter = a.length() <= b.length() ? a : b;
  const Text& longer = a.length() <= b.length() ? b : a;
  int32_t n = shorter.length();
  const char* s = shorter.data();
  const char* l = longer.data();
  if (longer.length() - n > 1) return 2;
  int32_t i = 0;
  while (i < n && folded(s[i]) == folded(l[i])) ++i;
  if (i == n) return longer.length() == n ? 0 : 1;
  if (longer.length() == n) {
    if (sameFolded(s + i + 1, l + i + 1, n - i - 1)) return 1;  // changed
    bool swapped = i + 1 < n && folded(s[i]) == folded(l[i + 1]) &&
                   folded(s[i + 1]) == folded(l[i]);
    return swapped && sameFolded(s + i + 2, l + i + 2, n - i - 2) ? 1 : 2;
  }
  return sameFolded(s + i, l + i + 1, n - i) ? 1 : 2;
}

NearNames::NearNames(const PtrList<StateGroup>& groups) : groups_(groups) {
  // Reserved whole: grown by doubling, the index would need up to three
  // times its size while it is built.
  size_t variants = 0;
  for (int32_t g = 0; g < groups.count(); ++g) {
    variants += static_cast<size_t>(groups[g]->name.length()) + 1;
  }
  entries_.reserve(variants);
  std::vector<uint64_t> keys;
  for (int32_t g = 0; g < groups.count(); ++g) {
    variantKeys(groups[g]->name, keys);
    for (uint64_t key : keys) entries_.push_back(Entry{key, g});
  }
  auto less = [](const Entry& x, const Entry& y) {
    return x.key != y.key ? x.key < y.key : x.group < y.group;
  };
  std::sort(entries_.begin(), entries_.end(), less);
  // A run of one character gives the same variant for each of its
  // characters: keep it once.
  auto same = [](const Entry& x, const Entry& y) {
    return x.key == y.key && x.group == y.group;
  };
  entries_.erase(std::unique(entries_.begin(), entries_.end(), same),
                 entries_.end());
}

const std::vector<int32_t>& NearNames::find(const Text& name) {
  std::string key(name.data(), static_cast<size_t>(name.length()));
  auto known = found_.find(key);
  if (known != found_.end()) return known->second;
  return found_.emplace(std::move(key), search(name)).first->second;
}

std::vector<int32_t> NearNames::search(const Text& name) const {
  std::vector<uint64_t> keys;
  variantKeys(name, keys);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  // The groups that share a variant, each compared once.
  std::vector<int32_t> sharing;
  auto byKey = [](const Entry& entry, uint64_t key) { return entry.key < key; };
  for (uint64_t key : keys) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key, byKey);
    for (; it != entries_.end() && it->key == key; ++it) {
      sharing.push_back(it->group);
    }
  }
  std::sort(sharing.begin(), sharing.end());
  sharing.erase(std::unique(sharing.begin(), sharing.end()), sharing.end());
  // Distance and group, so that sorting puts them in the order promised.
  std::vector<std::pair<int32_t, int32_t>> near;
  for (int32_t group : sharing) {
    int32_t distance = nameDistance(groups_[group]->name, name);
    if (distance < 2) near.emplace_back(distance, group);
  }
  std::sort(near.begin(), near.end());
  std::vector<int32_t> found;
  for (const auto& each : near) found.push_back(each.second);
  return found;
}
