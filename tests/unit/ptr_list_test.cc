/*
 * Tests PtrList, a list that owns the objects its slots point to: push takes a pointer and ignores
 * null, pushCopy adds a fresh copy of a Text, and clear deletes every element in push order and
 * returns the list to its new, empty state. The capacity it reports climbs in fixed steps of 101
 * (0, 101, 202, ...), or starts at what grow asked for. The slot array behind it (storage) may be
 * larger and is replaced less often. Elements themselves never move, and every index from count
 * through capacity reads as null.
 */
#include "foundation/ptr_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/text.h"
#include "unit_support.h"

namespace {

// Counts how often each instance is destroyed.
struct Counted {
  // Each instance writes its id into a shared log when destroyed, so a test can count deletions
  // and see their order.
  explicit Counted(std::vector<int>* log, int id) : log(log), id(id) {}
  ~Counted() { log->push_back(id); }
  std::vector<int>* log;
  int id;
};

TEST(PtrListTest, NewListIsEmpty) {
  PtrList<Text> list;
  EXPECT_EQ(nullptr, list.slots());
  EXPECT_EQ(0, list.capacity());
  EXPECT_EQ(0, list.count());
  // The growth is 100, yet the first push gives capacity 101: each step in these tests is one more
  // than the growth.
  EXPECT_EQ(100, list.growth());
}

TEST(PtrListTest, FirstPushAllocates102Slots) {
  std::vector<int> log;
  PtrList<Counted> list;
  list.push(new Counted(&log, 0));
  EXPECT_EQ(101, list.capacity());
  EXPECT_EQ(1, list.count());
  for (int32_t i = 1; i <= 101; ++i) EXPECT_EQ(nullptr, list[i]) << i;
}

TEST(PtrListTest, CapacityRuns0To101To202AndElementsNeverMove) {
  std::vector<int> log;
  PtrList<Counted> list;
  std::vector<Counted*> added;
  for (int id = 0; id < 203; ++id) {
    Counted* element = new Counted(&log, id);
    added.push_back(element);
    list.push(element);
    // The capacity changes only when the count passes it: id 101 is the 102nd element, so 101
    // becomes 202, and id 202 makes it 303.
    int32_t expected = id < 101 ? 101 : id < 202 ? 202 : 303;
    ASSERT_EQ(expected, list.capacity()) << "after element " << id;
    ASSERT_EQ(id + 1, list.count());
  }
  for (int32_t i = 0; i < list.count(); ++i) {
    EXPECT_EQ(added[static_cast<size_t>(i)], list[i]);
    EXPECT_EQ(i, list[i]->id);
  }
  EXPECT_TRUE(log.empty());  // growing destroys nothing
}

// A pointer into an element's own buffer stays valid over 300 pushes, because growing replaces
// only the slot array, never the Text objects.
TEST(PtrListTest, AddressesInsideElementsSurviveGrowth) {
  PtrList<Text> list;
  Text first("first");
  list.pushCopy(&first);
  const char* buffer = list[0]->data();
  Text* element = list[0];
  for (int i = 0; i < 300; ++i) list.pushCopy(&first);
  EXPECT_EQ(element, list[0]);
  EXPECT_EQ(buffer, list[0]->data());
  EXPECT_EQ("first", unit::str(*list[0]));
}

// Pushing null before any element allocates nothing, and after one element it neither counts nor
// grows.
TEST(PtrListTest, PushOfNullIsIgnored) {
  PtrList<Text> list;
  list.push(nullptr);
  EXPECT_EQ(nullptr, list.slots());
  EXPECT_EQ(0, list.capacity());
  list.push(new Text("a"));
  list.push(nullptr);
  list.pushCopy(nullptr);
  EXPECT_EQ(1, list.count());
  EXPECT_EQ(101, list.capacity());
}

// The log shows deletion in push order 0 to 149, and a cleared list is usable again; its
// destructor later deletes the one new element, making 151 entries.
TEST(PtrListTest, ClearDestroysEachElementExactlyOnce) {
  std::vector<int> log;
  {
    PtrList<Counted> list;
    for (int id = 0; id < 150; ++id) list.push(new Counted(&log, id));
    list.clear();
    ASSERT_EQ(150u, log.size());
    for (int id = 0; id < 150; ++id)
      EXPECT_EQ(id, log[static_cast<size_t>(id)]);
    EXPECT_EQ(nullptr, list.slots());
    EXPECT_EQ(0, list.capacity());
    EXPECT_EQ(0, list.count());
    EXPECT_EQ(100, list.growth());
    list.push(new Counted(&log, 500));
    EXPECT_EQ(101, list.capacity());
  }
  // The teardown destroys what was pushed after the clear, once.
  ASSERT_EQ(151u, log.size());
  EXPECT_EQ(500, log.back());
}

TEST(PtrListTest, ClearOnAListThatNeverHeldAnElement) {
  PtrList<Text> list;
  list.clear();
  EXPECT_EQ(0, list.capacity());
  EXPECT_EQ(0, list.count());
  list.push(new Text("x"));
  EXPECT_EQ(101, list.capacity());
}

// The copy's capacity of 103 is its own growth of 100 plus the three bytes. The source's growth of
// 20 is not carried over, and later changes to the source leave the copy alone.
TEST(PtrListTest, PushCopyMakesAnIndependentDefaultText) {
  PtrList<Text> list;
  Text source("abc");  // growth 20
  list.pushCopy(&source);
  ASSERT_EQ(1, list.count());
  Text& copy = *list[0];
  EXPECT_EQ("abc", unit::str(copy));
  EXPECT_EQ(103, copy.capacity());
  EXPECT_EQ(100, copy.growth());
  EXPECT_NE(source.data(), copy.data());
  source.appendChar('d');
  *source.at(0) = 'X';
  EXPECT_EQ("abc", unit::str(copy));
}

// 102 copies take the capacity from 101 to 202, and index 102, the first past the count, reads
// null.
TEST(PtrListTest, PushCopyCapacitiesFollowTheListSteps) {
  PtrList<Text> list;
  Text empty;
  for (int i = 0; i < 102; ++i) list.pushCopy(&empty);
  EXPECT_EQ(202, list.capacity());
  EXPECT_EQ(102, list.count());
  for (int32_t i = 0; i < list.count(); ++i) {
    EXPECT_EQ(100, list[i]->capacity());  // assign of nothing: growth + 0
    EXPECT_EQ(0, list[i]->length());
  }
  EXPECT_EQ(nullptr, list[102]);
}

// A hundred thousand pushes: the capacity runs 0, 101, 202, ... at every
// count, while the slot array is replaced only a few dozen times.
TEST(PtrListStorageTest, CapacityKeepsItsStepsWhileStorageGrowsGeometrically) {
  std::vector<int> log;
  PtrList<Counted> list;
  std::vector<Counted*> added;
  int reallocations = 0;
  Counted* const* slots = list.slots();
  for (int id = 0; id < 100000; ++id) {
    Counted* element = new Counted(&log, id);
    added.push_back(element);
    list.push(element);
    ASSERT_EQ((id / 101 + 1) * 101, list.capacity()) << "count " << id + 1;
    ASSERT_LE(list.capacity(), list.storage());
    if (list.slots() != slots) ++reallocations;
    slots = list.slots();
  }
  EXPECT_LT(reallocations, 40);
  for (int32_t i = 0; i < list.count(); ++i) {
    ASSERT_EQ(added[static_cast<size_t>(i)], list[i]);
  }
  // The bound is inclusive: the slot at index capacity is checked too.
  for (int32_t i = list.count(); i <= list.capacity(); ++i) {
    ASSERT_EQ(nullptr, list[i]);
  }
  list.clear();
  EXPECT_EQ(100000u, log.size());  // each element deleted once
}

// grow asks for a capacity; the first array is exactly that large, as a
// state's list of one rule needs.
TEST(PtrListStorageTest, GrowSetsTheCapacityAndAFirstArrayIsExact) {
  PtrList<Text> list;
  list.grow(1);
  EXPECT_EQ(1, list.capacity());
  EXPECT_EQ(1, list.storage());
  list.push(new Text("a"));
  list.push(new Text("b"));
  EXPECT_EQ(102, list.capacity());
  EXPECT_EQ(2, list.count());
  EXPECT_EQ("b", unit::str(*list[1]));
}

}  // namespace
