// The expanded memory manager, the model's and the host's: allocation, the
// page frame, mapping, saved page maps and the LIM error codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/host/host_dos.h"
#include "platform/host/host_ems.h"
#include "platform/model/model_ems.h"

namespace {

// The tests see only the LimEms interface. The factory hides how each manager is built, and in
// which unit its size is given.
struct EmsKind {
  const char* name;                                     // for the test name
  std::function<std::unique_ptr<LimEms>(std::uint16_t)> make;  // a manager with that many pages
};
// GoogleTest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const EmsKind& kind, std::ostream* out) { *out << kind.name; }

class EmsBoth : public ::testing::TestWithParam<EmsKind> {
 protected:
  // A new manager of 8 pages for each test, so handles, mappings and saved maps do not carry over.
  void SetUp() override { ems = GetParam().make(8); }
  std::unique_ptr<LimEms> ems;
};

TEST_P(EmsBoth, AllocationTakesPagesAndReleaseGivesThemBack) {
  EXPECT_EQ(ems->PageFrame().value, 0xD000);
  EXPECT_EQ(ems->FreePages(), 8);
  auto a = ems->Allocate(3);
  ASSERT_TRUE(a.ok());
  EXPECT_NE(a.value, 0) << "handle 0 is the system's";
  // 3 + 5 uses up all 8 pages, so the next request fails although a single page would be a valid
  // size.
  auto b = ems->Allocate(5);
  ASSERT_TRUE(b.ok());
  EXPECT_NE(a.value, b.value);
  EXPECT_EQ(ems->FreePages(), 0);
  // 0x88 means too few pages are free just now, while 0x87, tested below, means the manager never
  // had that many.
  EXPECT_EQ(ems->Allocate(1).status, 0x88) << "not enough free pages";
  EXPECT_EQ(ems->Release(a.value), kEmsOk);
  // Only the pages of the released handle return; the other handle keeps its 5.
  EXPECT_EQ(ems->FreePages(), 3);
  EXPECT_EQ(ems->Release(a.value), 0x83) << "released twice";
  EXPECT_EQ(ems->Release(b.value), kEmsOk);
  EXPECT_EQ(ems->FreePages(), 8);
}

TEST_P(EmsBoth, AllocationErrorsAreTheLimCodes) {
  EXPECT_EQ(ems->Allocate(9).status, 0x87) << "more pages than exist";
  EXPECT_EQ(ems->Allocate(0).status, 0x89) << "zero pages";
  // Neither refused request has taken any pages.
  EXPECT_EQ(ems->FreePages(), 8);
  // No handle has been given out in this test, so 0x42 is unknown to every call that takes one.
  EXPECT_EQ(ems->Map(0x42, 0, 0), 0x83);
  EXPECT_EQ(ems->Release(0), 0x83) << "the system handle is not the viewer's";
  EXPECT_EQ(ems->SavePageMap(0x42), 0x83);
  EXPECT_EQ(ems->RestorePageMap(0x42), 0x83);
}

TEST_P(EmsBoth, MappingErrorsAreTheLimCodes) {
  const auto handle = ems->Allocate(2).value;
  // A handle with 2 pages has the logical pages 0 and 1. The frame has the physical pages 0 to 3,
  // so 4 is the first one out of range below.
  EXPECT_EQ(ems->Map(handle, 2, 0), 0x8A) << "logical page out of range";
  EXPECT_EQ(ems->Map(handle, 0, 4), 0x8B) << "physical page out of range";
  // An empty span stands for a window with no page in it, so callers must check that a map
  // succeeded before they write through it.
  EXPECT_TRUE(ems->FramePage(0).empty()) << "nothing mapped yet";
  EXPECT_EQ(ems->Map(handle, 1, 0), kEmsOk);
  EXPECT_EQ(ems->FramePage(0).size(), ExpandedMemory::kPageBytes);
  // Logical page 0xFFFF is no page but the LIM request to empty the window.
  EXPECT_EQ(ems->Map(handle, 0xFFFF, 0), kEmsOk) << "unmaps";
  EXPECT_TRUE(ems->FramePage(0).empty());
}

TEST_P(EmsBoth, EachLogicalPageKeepsItsOwnBytes) {
  const auto handle = ems->Allocate(4).value;
  for (std::uint16_t page = 0; page < 4; ++page) {
    ASSERT_EQ(ems->Map(handle, page, 0), kEmsOk);
    // All four pages are filled through the same window, with 0xA0 to 0xA3, so each map must put
    // the earlier page's bytes out of reach without losing them.
    std::fill_n(ems->FramePage(0).begin(), ExpandedMemory::kPageBytes, static_cast<std::uint8_t>(0xA0 + page));
  }
  ASSERT_EQ(ems->Map(handle, 2, 1), kEmsOk);
  ASSERT_EQ(ems->Map(handle, 0, 3), kEmsOk);
  // The last byte of a 16384-byte page, which shows that the whole page was mapped and not just
  // its start.
  EXPECT_EQ(ems->FramePage(1)[16383], 0xA2);
  EXPECT_EQ(ems->FramePage(3)[0], 0xA0);
  EXPECT_EQ(ems->FramePage(0)[100], 0xA3) << "page 3 is still mapped at 0";
}

TEST_P(EmsBoth, SavedPageMapComesBackAndMustBeRestoredBeforeRelease) {
  const auto mine = ems->Allocate(2).value;
  const auto other = ems->Allocate(1).value;
  // The frame shows a page of another handle when the map is saved. The save goes under the
  // saver's handle but covers what others have mapped.
  ASSERT_EQ(ems->Map(other, 0, 0), kEmsOk);
  ems->FramePage(0)[0] = 0x77;
  EXPECT_EQ(ems->SavePageMap(mine), kEmsOk);
  // There is one saved map for a handle; a second save is refused and does not replace the first.
  EXPECT_EQ(ems->SavePageMap(mine), 0x8D) << "already saved";
  ASSERT_EQ(ems->Map(mine, 1, 0), kEmsOk);
  ems->FramePage(0)[0] = 0x11;
  // The handle stays valid after this refusal, so the map can still be restored and the release
  // tried again.
  EXPECT_EQ(ems->Release(mine), 0x86) << "a saved map is still held";
  EXPECT_EQ(ems->RestorePageMap(mine), kEmsOk);
  EXPECT_EQ(ems->FramePage(0)[0], 0x77) << "the other handle's page is back";
  EXPECT_EQ(ems->RestorePageMap(mine), 0x8E) << "nothing saved any more";
  EXPECT_EQ(ems->Release(mine), kEmsOk);
}

TEST_P(EmsBoth, ReleasedPagesLeaveTheFrame) {
  const auto handle = ems->Allocate(1).value;
  ASSERT_EQ(ems->Map(handle, 0, 2), kEmsOk);
  ASSERT_EQ(ems->Release(handle), kEmsOk);
  // The window is emptied by the release itself, without an unmapping call, so it cannot show
  // pages that may go to another handle.
  EXPECT_TRUE(ems->FramePage(2).empty());
}

// Copies bytes out through physical page 0, one 16 KB page at a time, and
// back in again, the way the swapper does; gives the bytes of each page.
std::vector<std::uint32_t> CopyOutAndBack(ExpandedMemory& ems, std::vector<std::uint8_t>& region) {
  // Rounded up to whole pages: (40000 + 16383) / 16384 gives 3. The region must not be empty,
  // since a request for 0 pages is refused.
  const auto pages = static_cast<std::uint16_t>((region.size() + ExpandedMemory::kPageBytes - 1) / ExpandedMemory::kPageBytes);
  auto handle = ems.Allocate(pages);
  // EXPECT and not ASSERT, which returns without a value and so does not compile in a function
  // that returns one.
  EXPECT_TRUE(handle.ok());
  std::vector<std::uint32_t> chunks;
  std::size_t at = 0;
  for (std::uint16_t page = 0; at < region.size(); ++page) {
    EXPECT_EQ(ems.Map(handle.value, page, 0), kEmsOk);
    // The last page is only partly used: for 40000 bytes the third takes 40000 - 32768 = 7232.
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(ExpandedMemory::kPageBytes, region.size() - at));
    // The window is asked for again after each map, as it is only now that it shows this page.
    std::copy_n(region.begin() + static_cast<std::ptrdiff_t>(at), n, ems.FramePage(0).begin());
    chunks.push_back(n);
    at += n;
  }
  std::fill(region.begin(), region.end(), 0xEE);  // the program overwrites the memory
  at = 0;
  // Pages come back in the order they went out, so page n again holds the bytes from n * 16384.
  for (std::uint16_t page = 0; at < region.size(); ++page) {
    EXPECT_EQ(ems.Map(handle.value, page, 0), kEmsOk);
    const std::size_t n = std::min<std::size_t>(ExpandedMemory::kPageBytes, region.size() - at);
    std::copy_n(ems.FramePage(0).begin(), n, region.begin() + static_cast<std::ptrdiff_t>(at));
    at += n;
  }
  EXPECT_EQ(ems.Release(handle.value), kEmsOk);
  return chunks;
}

TEST_P(EmsBoth, A40000ByteRegionTakesThreePagesWith7232BytesInTheLast) {
  std::vector<std::uint8_t> region(40000);
  std::iota(region.begin(), region.end(), std::uint8_t{1});
  const std::vector<std::uint8_t> original = region;
  EXPECT_EQ(CopyOutAndBack(*ems, region), (std::vector<std::uint32_t>{16384, 16384, 7232}));
  EXPECT_EQ(region, original);
  // The round trip gives back the pages it took, so it can be repeated.
  EXPECT_EQ(ems->FreePages(), 8);
}

INSTANTIATE_TEST_SUITE_P(
    ModelAndHost, EmsBoth,
    ::testing::Values(EmsKind{"Model", [](std::uint16_t pages) { return std::unique_ptr<LimEms>(new ModelEms(pages)); }},
                      EmsKind{"Host",
                              [](std::uint16_t pages) {
                                // HostEms takes its size in kilobytes, the model in pages: 8 pages
                                // are 128 KB.
                                return std::unique_ptr<LimEms>(new HostEms(pages * 16u));
                              }}),
    [](const ::testing::TestParamInfo<EmsKind>& info) { return std::string(info.param.name); });

TEST(ModelEms, MappingFailsAtTheChosenPage) {
  ModelEms ems(4);
  const auto handle = ems.Allocate(4).value;
  // The failure belongs to logical page 2 alone; the page mapped after it succeeds again.
  ems.FailMapOfPage(2);
  EXPECT_EQ(ems.Map(handle, 0, 0), kEmsOk);
  EXPECT_EQ(ems.Map(handle, 1, 0), kEmsOk);
  EXPECT_EQ(ems.Map(handle, 2, 0), 0x80);
  EXPECT_EQ(ems.Map(handle, 3, 0), kEmsOk);
}

TEST(ModelEms, MappingFailsAfterSoManyCalls) {
  // Swap-out maps pages 0..2 and swap-in maps them again: failing the fifth
  // map fails the swap-in only.
  ModelEms ems(4);
  const auto handle = ems.Allocate(3).value;
  // Four maps succeed and those after them fail with the given status, whichever page they ask
  // for.
  ems.FailMapAfter(4, 0x80);
  for (std::uint16_t page : {0, 1, 2, 0}) EXPECT_EQ(ems.Map(handle, page, 0), kEmsOk);
  EXPECT_EQ(ems.Map(handle, 1, 0), 0x80);
  EXPECT_EQ(ems.Map(handle, 2, 0), 0x80);
}

TEST(HostEms, SizeComesInWholePagesAndZeroMeansNone) {
  EXPECT_EQ(HostEms(1024).TotalPages(), 64);
  // 40 KB are two and a half pages; the half page is left out.
  EXPECT_EQ(HostEms(40).TotalPages(), 2);
  EXPECT_EQ(HostEms(0).TotalPages(), 0);
  // With no pages at all, one is already more than exist, so the status is 0x87 and not 0x88.
  EXPECT_EQ(HostEms(0).Allocate(1).status, 0x87);
}

// As on a PC, the pages are not in the program's memory: the frame's four
// windows are, each showing the page last mapped to it at the same address.
TEST(HostEms, PagesLieOutsideAndOnlyTheFramesWindowsAreMapped) {
  HostEms ems(1024);
  ASSERT_TRUE(ems.PagesOutside());
  const EmsResult<std::uint16_t> handle = ems.Allocate(8);
  ASSERT_TRUE(handle.ok());
  // Collects the address of each window, to show that eight mappings used only four places in
  // memory.
  std::set<const std::uint8_t*> windows;
  for (std::uint16_t page = 0; page < 8; ++page) {
    // Pages 4 to 7 take the windows of pages 0 to 3, which are then no longer visible anywhere in
    // the frame.
    const auto physical = static_cast<std::uint8_t>(page % 4);
    ASSERT_EQ(ems.Map(handle.value, page, physical), kEmsOk);
    const std::span<std::uint8_t> bytes = ems.FramePage(physical);
    ASSERT_EQ(bytes.size(), ExpandedMemory::kPageBytes);
    std::fill(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(0x40 + page));
    windows.insert(bytes.data());
  }
  EXPECT_EQ(windows.size(), 4u) << "four windows, whatever page each shows";
  // Every page is now read through window 0, though most were written through another: the bytes
  // belong to the page, not to the window.
  for (std::uint16_t page = 0; page < 8; ++page) {
    ASSERT_EQ(ems.Map(handle.value, page, 0), kEmsOk);
    const std::span<std::uint8_t> bytes = ems.FramePage(0);
    EXPECT_EQ(bytes.front(), 0x40 + page);
    EXPECT_EQ(bytes.back(), 0x40 + page);
  }
  // A released page's bytes are given back: a new handle finds zeros.
  ASSERT_EQ(ems.Release(handle.value), kEmsOk);
  // One page of the eight just released is asked for again, each of which had been filled with a
  // value other than zero.
  const EmsResult<std::uint16_t> again = ems.Allocate(1);
  ASSERT_TRUE(again.ok());
  ASSERT_EQ(ems.Map(again.value, 0, 0), kEmsOk);
  const std::span<std::uint8_t> fresh = ems.FramePage(0);
  EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(EmsSetting, KilobytesFromZeroToTheLimLimit) {
  EXPECT_EQ(ReadEmsSetting(std::nullopt).kilobytes, 1024u) << "the default";
  EXPECT_EQ(ReadEmsSetting(std::string("")).kilobytes, 1024u);
  EXPECT_EQ(ReadEmsSetting(std::string("0")).kilobytes, 0u);
  EXPECT_EQ(ReadEmsSetting(std::string("4096")).kilobytes, 4096u);
  // The upper limit itself is allowed: 32768 KB are 2048 pages.
  EXPECT_EQ(ReadEmsSetting(std::string("32768")).kilobytes, 32768u);
  // One above the limit, a sign, a trailing letter, a word and a leading blank: the whole text
  // must be digits, and a bad value is reported, not replaced by the default.
  for (const char* bad : {"32769", "-1", "1k", "lots", " 64"}) {
    EXPECT_EQ(ReadEmsSetting(std::string(bad)).error, "VIEWER_EMS must be a number of kilobytes from 0 to 32768")
        << bad;
  }
}

}  // namespace
