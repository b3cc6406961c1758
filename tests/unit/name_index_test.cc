#include "machine/name_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "unit_support.h"

namespace {

// Names "n0", "n1", ... as Texts that outlive the index.
std::vector<std::unique_ptr<Text>> namesUpTo(int32_t count) {
  std::vector<std::unique_ptr<Text>> names;
  for (int32_t i = 0; i < count; ++i) {
    names.emplace_back(new Text(("n" + std::to_string(i)).c_str()));
  }
  return names;
}

// The index starts with 16 slots and doubles when an insert would fill more
// than half of them: the 9th, 17th, 33rd, ... name makes it grow. Every
// count on each side of those boundaries, and a few hundred, must find each
// name with its value and miss every other; an index that filled up would
// search for ever instead.
TEST(NameIndexTest, FindsEveryNameOnBothSidesOfEachGrowth) {
  std::vector<int32_t> counts = {0, 1};
  for (int32_t half = 8; half <= 256; half *= 2) {
    counts.push_back(half);
    counts.push_back(half + 1);
  }
  counts.push_back(300);
  for (int32_t count : counts) {
    SCOPED_TRACE(count);
    std::vector<std::unique_ptr<Text>> names = namesUpTo(count + 50);
    unit::failOnHang([&] {
      NameIndex index;
      for (int32_t i = 0; i < count; ++i) {
        // Each insert follows a search that misses, as the parser does.
        EXPECT_EQ(NameIndex::kMissing, index.find(*names[i]));
        index.insert(names[i].get(), i * 7);
      }
      for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(i * 7, index.find(*names[i]));
      }
      for (int32_t i = count; i < count + 50; ++i) {
        EXPECT_EQ(NameIndex::kMissing, index.find(*names[i]));
      }
    });
  }
}

TEST(NameIndexTest, KeysMatchByLengthAndBytes) {
  Text a("q1");
  Text b("q10");
  Text nul;
  unit::appendBytes(nul, std::string("q1\0", 3));
  NameIndex index;
  index.insert(&a, 1);
  index.insert(&b, 10);
  EXPECT_EQ(1, index.find(Text("q1")));
  EXPECT_EQ(10, index.find(Text("q10")));
  EXPECT_EQ(NameIndex::kMissing, index.find(nul));
  EXPECT_EQ(NameIndex::kMissing, index.find(Text("q")));
}

}  // namespace
