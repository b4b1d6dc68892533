// The bounded heap of the PC model.

#include <gtest/gtest.h>

#include "platform/pc/arena_heap.h"

namespace {

TEST(ArenaHeap, BlocksDoNotOverlapAndFreedSpaceIsReusedFirstFit) {
  ArenaHeap heap(256);
  auto a = heap.Allocate(100);
  auto b = heap.Allocate(50);
  auto c = heap.Allocate(60);
  ASSERT_TRUE(a && b && c);
  EXPECT_GE(b->offset, a->offset + 100);
  EXPECT_GE(c->offset, b->offset + 50);
  EXPECT_EQ(heap.BytesInUse(), 210u);
  heap.Bytes(*b)[0] = 0xAA;
  heap.Free(*a);
  auto d = heap.Allocate(40);  // fits in a's hole
  ASSERT_TRUE(d);
  EXPECT_EQ(d->offset, a->offset);
  EXPECT_EQ(heap.Bytes(*b)[0], 0xAA);
  EXPECT_EQ(heap.Bytes(*d).size(), 40u);
}

TEST(ArenaHeap, RunningOutGivesNoBlockAndFreeingMakesRoomAgain) {
  ArenaHeap heap(128);
  auto a = heap.Allocate(120);
  ASSERT_TRUE(a);
  EXPECT_FALSE(heap.Allocate(16));
  EXPECT_FALSE(heap.Allocate(0xFFFFFFFFu));
  heap.Free(*a);
  EXPECT_EQ(heap.BytesInUse(), 0u);
  EXPECT_TRUE(heap.Allocate(128));
  EXPECT_FALSE(heap.Allocate(129));
}

TEST(ArenaHeap, EmptyBlocksStillTakeRoomSoOffsetsStayDistinct) {
  ArenaHeap heap(64);
  auto a = heap.Allocate(0);
  auto b = heap.Allocate(0);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->offset, b->offset);
  heap.Free(*a);
  heap.Free(*a);  // twice: ignored
  EXPECT_TRUE(heap.Allocate(0));
}

}  // namespace
