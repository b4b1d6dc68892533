// The run's state as one block: copied out, the memory scribbled over (as a
// program run from the viewer would), and copied back, the viewer is the
// same, saved windows on the heap included.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/viewer_rig.h"

namespace {

// A viewer moved away from the first page with a window open over it.
void Prepare(ViewerRig& rig) {
  rig.Start();
  rig.Press().Extended(scan::PgDn).Extended(scan::PgDn).Extended(scan::Down).Extended(scan::Right);
  ASSERT_TRUE(rig.HandleKeys());
  rig.viewer.context().windows.OpenWindow(10, 5, 60, 15, 15, 1, 1);
}

std::vector<std::string> Screen(TestPc& pc) {
  std::vector<std::string> rows;
  for (std::uint8_t row = 1; row <= 25; ++row) rows.push_back(pc.RowText(row));
  return rows;
}

// The bytes from the start of the run's state up to the top of the used heap:
// what a swap must keep.
std::size_t UsedBytes(ViewerRig& rig) {
  RunState& state = rig.state();
  const auto* start = reinterpret_cast<const std::uint8_t*>(&state);
  return static_cast<std::size_t>(state.heap.bytes - start) + rig.pc.machine().heap.TopOfUsed();
}

// Copies `bytes` of the run's state out, fills the whole record with junk and
// copies them back.
void SwapOutAndIn(ViewerRig& rig, std::size_t bytes) {
  RunState& state = rig.state();
  std::vector<std::uint8_t> saved(bytes);
  std::memcpy(saved.data(), &state, bytes);
  std::memset(static_cast<void*>(&state), 0xA5, sizeof state);
  std::memcpy(static_cast<void*>(&state), saved.data(), bytes);
}

void ExpectSameViewer(ViewerRig& swapped, ViewerRig& untouched, const char* when) {
  EXPECT_EQ(Screen(swapped.pc), Screen(untouched.pc)) << when;
  EXPECT_EQ(swapped.view().topLine, untouched.view().topLine) << when;
  EXPECT_EQ(swapped.view().hOffset, untouched.view().hOffset) << when;
  EXPECT_EQ(swapped.pc.CursorColumn(), untouched.pc.CursorColumn()) << when;
  EXPECT_EQ(swapped.pc.CursorRow(), untouched.pc.CursorRow()) << when;
  EXPECT_EQ(swapped.pc.machine().heap.BytesInUse(), untouched.pc.machine().heap.BytesInUse()) << when;
}

void CloseAndGoOn(ViewerRig& rig) {
  rig.viewer.context().windows.CloseWindow();
  rig.Press().Extended(scan::PgDn).Extended(scan::Up).Extended(scan::Left).Extended(scan::End);
  ASSERT_TRUE(rig.HandleKeys());
}

class RunStateCopy : public ::testing::TestWithParam<bool> {};

TEST_P(RunStateCopy, CopiedOutAndBackTheViewerIsTheSame) {
  const bool onlyUpToTheUsedHeap = GetParam();
  TestDocument doc(NumberedLines(200));
  ViewerRig swapped(doc);
  ViewerRig untouched(doc);
  Prepare(swapped);
  Prepare(untouched);
  ASSERT_GT(swapped.pc.machine().heap.BytesInUse(), 0u) << "the open window is on the heap";

  SwapOutAndIn(swapped, onlyUpToTheUsedHeap ? UsedBytes(swapped) : sizeof(RunState));
  ExpectSameViewer(swapped, untouched, "right after the copy back");

  // The window's saved cells come back from the heap, and the keys after it
  // move the same way.
  CloseAndGoOn(swapped);
  CloseAndGoOn(untouched);
  ExpectSameViewer(swapped, untouched, "after closing the window and more keys");
  EXPECT_EQ(swapped.pc.machine().heap.BytesInUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(WholeOrUsed, RunStateCopy, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "UpToTheTopOfTheUsedHeap" : "WholeRecord");
                         });

TEST(RunStateHeap, TheViewersHeapLivesInTheRunState) {
  TestDocument doc(NumberedLines(10));
  ViewerRig rig(doc);
  rig.Start();
  rig.viewer.context().windows.OpenWindow(1, 1, 80, 25, 15, 1, 1);
  RunState& state = rig.state();
  ASSERT_GE(state.heap.blockCount, 2) << "the window's record and its cells";
  const auto cells = rig.pc.machine().heap.Bytes(state.heap.blocks[state.heap.blockCount - 1]);
  EXPECT_GE(cells.data(), state.heap.bytes);
  EXPECT_LE(cells.data() + cells.size(), state.heap.bytes + kHeapArenaBytes);
}

}  // namespace
