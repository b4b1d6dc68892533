// The program's heap grants blocks in 8-byte units, as the runtime's heap
// manager does: what fits in a heap of a given size, seen only through the
// Heap interface.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "platform/pc/arena_heap.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

// A fresh heap of the given size: the one line that names the implementation.
std::unique_ptr<Heap> MakeHeap(std::uint32_t bytes) { return std::make_unique<ArenaHeap>(bytes); }

struct Rounding {
  const char* name;
  std::uint32_t heapBytes;            // the heap's size
  std::vector<std::uint32_t> blocks;  // asked for in turn; every one is granted
  std::uint32_t refused;              // then this one is not
};

class HeapRounding : public testing::TestWithParam<Rounding> {};

TEST_P(HeapRounding, BlocksTakeWholeEightByteUnits) {
  const Rounding& c = GetParam();
  std::unique_ptr<Heap> made = MakeHeap(c.heapBytes);
  Heap& heap = *made;
  std::vector<HeapBlock> granted;
  std::uint32_t asked = 0;
  for (std::uint32_t bytes : c.blocks) {
    std::optional<HeapBlock> block = heap.Allocate(bytes);
    ASSERT_TRUE(block.has_value()) << bytes << " bytes after " << granted.size() << " blocks";
    EXPECT_EQ(block->size, bytes);
    EXPECT_EQ(block->offset % 8, 0u) << "blocks start on a unit";
    EXPECT_EQ(heap.Bytes(*block).size(), bytes);
    granted.push_back(*block);
    asked += bytes;
  }
  EXPECT_EQ(heap.BytesInUse(), asked);
  EXPECT_FALSE(heap.Allocate(c.refused).has_value());
  // Freeing the first block makes room for one of its units again.
  heap.Free(granted.front());
  EXPECT_TRUE(heap.Allocate(std::max<std::uint32_t>(1, (granted.front().size + 7) / 8 * 8)).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    UnitsOfEight, HeapRounding,
    testing::Values(Rounding{"OneByteBlocksTakeAUnitEach", 64, {1, 1, 1, 1, 1, 1, 1, 1}, 1},
                    Rounding{"EightBytesTakeOneUnit", 64, {8, 8, 8, 8, 8, 8, 8, 8}, 1},
                    Rounding{"NineBytesTakeTwoUnits", 64, {9, 9, 9, 9}, 1},
                    Rounding{"SevenBytesLeaveNoRoomInTheirUnit", 24, {7, 7, 7}, 1},
                    Rounding{"EmptyBlocksStillTakeAUnit", 32, {0, 0, 0, 0}, 0},
                    Rounding{"TheWholeHeapInOneBlock", 64, {64}, 1},
                    Rounding{"RoundingNeverGoesPastTheEnd", 60, {56}, 1}),
    [](const testing::TestParamInfo<Rounding>& info) { return std::string(info.param.name); });

}  // namespace
