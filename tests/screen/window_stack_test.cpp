// Saved rectangles, the hardware cursor and the window stack.

#include <gtest/gtest.h>

#include <vector>

#include "tests/screen/screen_rig.h"

namespace {

// Every cell different in character and attribute.
void FillPattern(ScreenRig& r) {
  // Writes straight into the adapter's screen segment, so the pattern does not depend on the
  // output code. A cell is two bytes: the character, then the attribute.
  auto cells = r.t.machine().memory.Segment(r.outputState.ScreenSegment);
  for (std::size_t i = 0; i < 25u * 80u; ++i) {
    // Characters run from 33 to 122 and are never a blank, so a blank found later was written
    // after the fill. Characters repeat every 90 cells and attributes every 256, so no pair occurs
    // twice in the 2000 cells: cell 90 has character 33 again, like cell 0, but attribute 118
    // instead of 0.
    cells[i * 2] = static_cast<std::uint8_t>(33 + i % 90);
    cells[i * 2 + 1] = static_cast<std::uint8_t>(i * 7);
  }
}

// Copies the cells into a vector of its own, so later screen writes cannot change a snapshot
// already taken.
std::vector<std::uint8_t> Snapshot(ScreenRig& r) {
  const auto cells = r.t.pc.Cells();
  return {cells.begin(), cells.end()};
}

TEST(SaveRect, RestoreGivesBackEveryCellWithAndWithoutTheRetraceWait) {
  for (AdapterModel adapter : {AdapterModel::VgaColour, AdapterModel::Cga, AdapterModel::Mda}) {
    SCOPED_TRACE(TraitsOf(adapter).name);
    ScreenRig r({.adapter = adapter});
    FillPattern(r);
    const auto before = Snapshot(r);
    // Both edges belong to the rectangle, hence the + 1: 36 columns by 18 rows by 2 bytes make
    // 1296.
    std::vector<std::uint8_t> saved((40 - 5 + 1) * (20 - 3 + 1) * 2);
    r.windows.SaveRect(5, 3, 40, 20, saved.data());
    // Row 3, column 5 counted from one is byte 2 * 160 + 4 * 2 = 328 of the screen, and it must
    // come first in the buffer.
    EXPECT_EQ(saved[0], before[2 * 160 + 4 * 2]);
    EXPECT_EQ(saved[1], before[2 * 160 + 4 * 2 + 1]);
    // Without this clear, a RestoreRect that did nothing would pass.
    r.output.ClearArea(1, 1, 80, 25, 0, 0);
    r.windows.RestoreRect(5, 3, 40, 20, saved.data());
    const auto after = Snapshot(r);
    for (std::uint8_t row = 3; row <= 20; ++row)
      for (std::uint8_t col = 5; col <= 40; ++col) {
        const std::size_t at = (row - 1u) * 160u + (col - 1u) * 2u;
        ASSERT_EQ(after[at], before[at]) << col << "," << int(row);
        ASSERT_EQ(after[at + 1], before[at + 1]) << col << "," << int(row);
      }
    EXPECT_EQ(r.t.CharAt(4, 3), ' ');  // only the rectangle came back
  }
}

TEST(SaveRect, TopBelowBottomCopiesNothing) {
  ScreenRig r;
  // Just the size of one row of columns 1 to 2, two bytes a cell.
  std::uint8_t buffer[4] = {1, 2, 3, 4};
  r.windows.SaveRect(1, 5, 2, 4, buffer);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[3], 4);
}

TEST(ReadCharAt, ReadsWhatTheScreenOutputWrote) {
  ScreenRig r;
  r.output.WriteCentred(1, 80, 2, 15, 1, "Title");
  r.output.DrawFrame(1, 3, 10, 6, 7, 0, 1);
  r.output.PutCells(80, 25, 0x4E, "Z");
  // Five letters centred in 80 columns leave 37 blanks on the left, so the T stands in column 38.
  EXPECT_EQ(r.windows.ReadCharAt(38, 2), 'T');
  EXPECT_EQ(r.windows.ReadCharAt(1, 3), 0xDA);
  EXPECT_EQ(r.windows.ReadCharAt(10, 6), 0xD9);
  const ScreenCell corner = r.windows.ReadCell(80, 25);
  EXPECT_EQ(corner.character, 'Z');
  EXPECT_EQ(corner.attr, 0x4E);
}

TEST(FillArea, EveryCellShowsTheCharacterInTheColour) {
  ScreenRig r;
  r.windows.FillArea(3, 2, 5, 4, 14, 1, '\xB0');
  for (std::uint8_t row = 2; row <= 4; ++row) {
    EXPECT_EQ(r.t.RowText(row).substr(2, 3), "\xB0\xB0\xB0");
    // Background 1 in the high four bits and foreground 14 in the low four give 0x1E.
    EXPECT_EQ(r.t.AttrAt(5, row), 0x1E);
    EXPECT_EQ(r.t.CharAt(6, row), ' ');
  }
}

TEST(Cursor, ShapeZeroZeroHidesAndNormalShapeFollowsTheSegment) {
  for (auto [adapter, mode, normalStart] : {std::tuple{AdapterModel::VgaColour, 3, 6},
                                            std::tuple{AdapterModel::Mda, 7, 12},
                                            std::tuple{AdapterModel::VgaMono, 7, 12}}) {
    SCOPED_TRACE(TraitsOf(adapter).name);
    ScreenRig r({.adapter = adapter, .initialMode = static_cast<std::uint8_t>(mode)});
    r.windows.SetCursorShape(0, 0);
    EXPECT_FALSE(r.t.CursorVisible());
    // Bit 0x20 of the start line switches the hardware cursor off. GetCursorState must not show
    // that bit: it reports the 0, 0 that was set.
    EXPECT_EQ(r.t.machine().video.ReadCursor(0).startLine, 0x20);
    const CursorState hidden = r.windows.GetCursorState();
    EXPECT_EQ(hidden.startLine, 0);
    EXPECT_EQ(hidden.endLine, 0);
    r.windows.CursorOn();
    EXPECT_TRUE(r.t.CursorVisible());
    EXPECT_EQ(r.t.pc.CursorStartLine(), normalStart);
    EXPECT_EQ(r.t.pc.CursorEndLine(), normalStart + 1);
    r.windows.CursorOff();
    EXPECT_FALSE(r.t.CursorVisible());
  }
}

TEST(Cursor, PositionsAreOneBasedScreenCoordinates) {
  ScreenRig r;
  r.windows.MoveCursor(12, 25);
  EXPECT_EQ(r.windows.CursorColumn(), 12);
  EXPECT_EQ(r.windows.CursorRow(), 25);
  EXPECT_EQ(r.t.CursorColumn(), 12);
  r.windows.PlaceCursor(80, 1);
  const CursorState state = r.windows.GetCursorState();
  EXPECT_EQ(state.column, 80);
  EXPECT_EQ(state.row, 1);
}

// The cursor's place and shape are those at opening, whatever happens to them while the window is
// open.
TEST(WindowStack, CloseRestoresCellsCursorPlaceAndShape) {
  ScreenRig r;
  FillPattern(r);
  const auto before = Snapshot(r);
  r.windows.PlaceCursor(7, 25);
  r.windows.CursorOn();
  r.windows.OpenWindow(20, 5, 60, 15, 15, 1, 2);
  EXPECT_EQ(r.windows.depth(), 1);
  // The frame's corner is one column inside the window: column 20 is its left edge and already has
  // the window's colour, the corner follows in column 21.
  EXPECT_EQ(r.t.CharAt(21, 5), 0xC9);
  EXPECT_EQ(r.t.AttrAt(20, 5), 0x1F);
  EXPECT_EQ(r.t.CursorColumn(), 7);  // opening does not move the cursor
  r.windows.CursorOff();
  r.windows.MoveCursor(30, 10);
  r.windows.CloseWindow();
  EXPECT_EQ(r.windows.depth(), 0);
  EXPECT_EQ(Snapshot(r), before);
  EXPECT_EQ(r.t.CursorColumn(), 7);
  EXPECT_EQ(r.t.CursorRow(), 25);
  EXPECT_TRUE(r.t.CursorVisible());
  EXPECT_EQ(r.t.pc.CursorStartLine(), 6);
  EXPECT_EQ(r.t.pc.CursorEndLine(), 7);
  // The saved cells take heap space while the window is open, and closing must give it all back.
  EXPECT_EQ(r.t.machine().heap.BytesInUse(), 0u);
}

// Closing goes by the state at opening, so the CursorOn in between must not survive.
TEST(WindowStack, AHiddenCursorStaysHidden) {
  ScreenRig r;
  r.windows.CursorOff();
  r.windows.OpenWindow(1, 1, 10, 3, 0, 7, 1);
  r.windows.CursorOn();
  r.windows.CloseWindow();
  EXPECT_FALSE(r.t.CursorVisible());
}

TEST(WindowStack, NestedWindowsCloseLastFirstOnACga) {
  ScreenRig r({.adapter = AdapterModel::Cga});
  FillPattern(r);
  const auto before = Snapshot(r);
  r.windows.OpenWindow(1, 1, 40, 10, 15, 4, 1);
  const auto withOne = Snapshot(r);
  // Overlaps the first window in columns 30 to 40, rows 5 to 10, so closing it must bring back
  // that window's cells there, not the pattern beneath.
  r.windows.OpenWindow(30, 5, 70, 20, 0, 3, 2);
  r.windows.CloseWindow();
  EXPECT_EQ(Snapshot(r), withOne);
  r.windows.CloseWindow();
  EXPECT_EQ(Snapshot(r), before);
  r.windows.CloseWindow();  // empty stack: nothing
  EXPECT_EQ(Snapshot(r), before);
}

TEST(WindowStack, CloseOnAnEmptyStackLeavesScreenAndCursor) {
  ScreenRig r;
  FillPattern(r);
  r.windows.PlaceCursor(3, 4);
  r.windows.CursorOn();
  const auto before = Snapshot(r);
  r.windows.CloseWindow();
  EXPECT_EQ(Snapshot(r), before);
  EXPECT_EQ(r.t.CursorColumn(), 3);
  EXPECT_TRUE(r.t.CursorVisible());
}

TEST(WindowStack, HeapExhaustionEndsWith203AndDrawsNothing) {
  ScreenRig r({.heapBytes = 1000});  // a full-screen window needs 4000 bytes of cells
  FillPattern(r);
  const auto before = Snapshot(r);
  bool handlerRan = false;
  r.t.process.AddExitHandler([&] { handlerRan = true; });
  // The saved area must be obtained before anything is drawn or counted: the screen and the depth
  // are checked unchanged afterwards.
  EXPECT_EXIT_CODE(203, r.windows.OpenWindow(1, 1, 80, 25, 15, 1, 2));
  EXPECT_TRUE(handlerRan);
  EXPECT_EQ(r.t.process.exitReason(), "out of memory for a saved screen area (exit 203)");
  EXPECT_EQ(Snapshot(r), before);
  EXPECT_EQ(r.windows.depth(), 0);
}

TEST(WindowStack, AnEleventhWindowIsRefused) {
  ScreenRig r;
  for (int i = 0; i < kWindowSlots; ++i) r.windows.OpenWindow(1, 1, 5, 3, 0, 7, 1);
  EXPECT_EQ(r.windows.depth(), kWindowSlots);
  // Taken with all slots full; the refused window must not add to it.
  const std::uint32_t inUse = r.t.machine().heap.BytesInUse();
  r.windows.OpenWindow(10, 10, 20, 12, 0, 7, 1);
  EXPECT_EQ(r.windows.depth(), kWindowSlots);
  EXPECT_EQ(r.t.machine().heap.BytesInUse(), inUse);
  // Column 11 is where the refused window's corner would stand, one in from its left edge at 10.
  EXPECT_EQ(r.t.CharAt(11, 10), ' ');
  for (int i = 0; i < kWindowSlots; ++i) r.windows.CloseWindow();
  EXPECT_EQ(r.t.machine().heap.BytesInUse(), 0u);
}

}  // namespace
