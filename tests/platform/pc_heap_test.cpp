// The bounded heap of the PC model.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/pc/arena_heap.h"

namespace {

// Checks how ArenaHeap hands out, frees and reuses blocks within a fixed limit. Allocate gives an
// optional block whose offset leads to its bytes, and the block table lives in an arena that can
// be the heap's own or one attached from outside.
TEST(ArenaHeap, BlocksDoNotOverlapAndFreedSpaceIsReusedFirstFit) {
  ArenaHeap heap(256);
  auto a = heap.Allocate(100);
  auto b = heap.Allocate(50);
  auto c = heap.Allocate(60);
  ASSERT_TRUE(a && b && c);
  EXPECT_GE(b->offset, a->offset + 100);
  EXPECT_GE(c->offset, b->offset + 50);
  // 100 + 50 + 60: the sizes asked for, with no rounding added.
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
  // 120 of 128 bytes are taken, so only 8 are left.
  EXPECT_FALSE(heap.Allocate(16));
  // 120 + FFFFFFFFh wraps to 119 in 32 bits, so a limit check on that sum would wrongly let it
  // through.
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
  // Two empty blocks at one offset could not be told apart when freed.
  EXPECT_NE(a->offset, b->offset);
  heap.Free(*a);
  heap.Free(*a);  // twice: ignored
  EXPECT_TRUE(heap.Allocate(0));
}

TEST(ArenaHeap, AnAttachedArenaHoldsTheBlocksAndTheirBytes) {
  ArenaHeap heap(1000);
  auto arena = std::make_unique<HeapArena>();
  // Attach must set up the record itself and not rely on zeroed memory.
  std::memset(static_cast<void*>(arena.get()), 0x5A, sizeof *arena);  // whatever was there before
  heap.Attach(*arena);
  EXPECT_EQ(arena->blockCount, 0) << "attached empty";
  EXPECT_EQ(arena->limit, 1000u);
  auto a = heap.Allocate(10);
  auto b = heap.Allocate(20);
  ASSERT_TRUE(a && b);
  heap.Bytes(*b)[0] = 0xC3;
  ASSERT_EQ(arena->blockCount, 2);
  EXPECT_EQ(arena->blocks[1].offset, b->offset);
  EXPECT_EQ(arena->blocks[1].size, 20u);
  EXPECT_EQ(arena->bytes[b->offset], 0xC3);
  // The end of the highest block, so freeing b brings it down to the end of a.
  EXPECT_EQ(heap.TopOfUsed(), b->offset + 20);
  heap.Free(*b);
  EXPECT_EQ(heap.TopOfUsed(), a->offset + 10);

  heap.Detach(*arena);
  EXPECT_FALSE(heap.Attached(*arena));
  EXPECT_EQ(heap.BytesInUse(), 0u) << "back on its own, empty arena";
  EXPECT_EQ(arena->blockCount, 1) << "the detached record is left as it was";
}

TEST(ArenaHeap, TheBlockTableIsFixedSoTooManyBlocksFail) {
  ArenaHeap heap(kHeapArenaBytes);
  for (int i = 0; i < kHeapBlockSlots; ++i) ASSERT_TRUE(heap.Allocate(1)) << i;
  EXPECT_FALSE(heap.Allocate(1));
  EXPECT_LT(heap.BytesInUse(), heap.Capacity()) << "room left, but no entry for it";
}

TEST(ArenaHeap, TheLimitIsCutToTheArenasCapacity) {
  // Twice the arena's size is asked for, but the limit becomes what the arena can hold.
  ArenaHeap heap(kHeapArenaBytes * 2);
  EXPECT_EQ(heap.Capacity(), kHeapArenaBytes);
  EXPECT_FALSE(heap.Allocate(kHeapArenaBytes + 1));
  EXPECT_TRUE(heap.Allocate(kHeapArenaBytes));
  EXPECT_EQ(heap.TopOfUsed(), kHeapArenaBytes);
}

}  // namespace
