// The program's memory block, on the host and in the model: blocks of whole
// zeroed pages, whose contents a shrink loses; on the host a shrunk block's
// pages are released and a touch of them faults.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/host/host_dos_memory.h"
#include "platform/model/model_dos_memory.h"

namespace {

// True for an empty span as well, so a test has to check the size of a block first.
bool AllZero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

template <typename Memory>
class DosMemoryContract : public testing::Test {
 protected:
  Memory memory;
};

using Memories = testing::Types<HostDosMemory, ModelDosMemory>;
// Names the typed tests after the implementation, Host or Model, where GoogleTest would otherwise
// number them.
class MemoryNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, HostDosMemory> ? "Host" : "Model";
  }
};
TYPED_TEST_SUITE(DosMemoryContract, Memories, MemoryNames);

TYPED_TEST(DosMemoryContract, ABlockIsWholeZeroedPagesThatAShrinkEmpties) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // 40000 is 64 * 625 and so no multiple of a usual page size: the block has to be rounded up, and
  // its size is taken from the span, not from the request.
  const std::span<std::uint8_t> block = this->memory.Allocate(40000);
  ASSERT_GE(block.size(), 40000u);
  EXPECT_EQ(block.size() % ModelDosMemory::kPageBytes, 0u) << "whole pages of " << page << " bytes";
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % ModelDosMemory::kPageBytes, 0u);
  EXPECT_TRUE(AllZero(block));
  // Filled with something other than zero, so that the zeros found after Shrink and Grow can only
  // come from the contents being dropped.
  std::fill(block.begin(), block.end(), 0x5A);
  ASSERT_TRUE(this->memory.Shrink(block));
  // The same span names the block throughout; it may be used again only once Grow has succeeded.
  ASSERT_TRUE(this->memory.Grow(block));
  EXPECT_TRUE(AllZero(block)) << "what the block held is gone";
  block[0] = 1;  // usable again
  this->memory.Release(block);
}

TYPED_TEST(DosMemoryContract, AnEmptyRequestStillGivesAPage) {
  const std::span<std::uint8_t> block = this->memory.Allocate(0);
  ASSERT_FALSE(block.empty());
  block[0] = 7;
  this->memory.Release(block);
}

TEST(HostDosMemory, AShrunkBlockHasNoResidentPageAndATouchFaults) {
  HostDosMemory memory;
  const std::span<std::uint8_t> block = memory.Allocate(3 * 4096);
  // Writing to each page makes it resident first; otherwise the check after the shrink could pass
  // on pages never touched.
  std::fill(block.begin(), block.end(), 0x11);
  ASSERT_TRUE(memory.Shrink(block));
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // mincore writes one byte for each page, rounded up: 12288 bytes in pages of 4096 need 3. Bit 0
  // of a byte says whether that page is in memory.
  std::vector<unsigned char> resident((block.size() + page - 1) / page);
  ASSERT_EQ(mincore(block.data(), block.size(), resident.data()), 0);
  EXPECT_TRUE(std::none_of(resident.begin(), resident.end(), [](unsigned char p) { return p & 1; }));
  // The death test makes its write in a child process, so this process survives the fault and can
  // still grow and release the block.
  EXPECT_DEATH(block[page] = 1, "");
  ASSERT_TRUE(memory.Grow(block));
  memory.Release(block);
}

TEST(ModelDosMemory, RefusalsAndWhatIsShrunkAsATestSetsAndSeesThem) {
  ModelDosMemory memory;
  memory.refuseAllocate = true;
  EXPECT_TRUE(memory.Allocate(100).empty());
  EXPECT_EQ(memory.blocks(), 0);
  memory.refuseAllocate = false;
  const std::span<std::uint8_t> block = memory.Allocate(100);
  EXPECT_EQ(memory.blocks(), 1);
  memory.refuseShrink = true;
  EXPECT_FALSE(memory.Shrink(block));
  // A refused shrink changes nothing: the block is still whole and usable.
  EXPECT_FALSE(memory.Shrunk(block.data()));
  memory.refuseShrink = false;
  ASSERT_TRUE(memory.Shrink(block));
  EXPECT_TRUE(memory.Shrunk(block.data()));
  memory.refuseGrow = true;
  EXPECT_FALSE(memory.Grow(block));
  EXPECT_TRUE(memory.Shrunk(block.data())) << "a refused grow leaves it shrunk";
  memory.refuseGrow = false;
  ASSERT_TRUE(memory.Grow(block));
  EXPECT_FALSE(memory.Shrunk(block.data()));
  // Shrink and Grow were each called twice and refused once; only the calls that succeeded are
  // counted.
  EXPECT_EQ(memory.shrinks, 1);
  EXPECT_EQ(memory.grows, 1);
  memory.Release(block);
  EXPECT_EQ(memory.blocks(), 0);
}

}  // namespace
