// The video memory's record of the rows written since a presenter last took
// them: every way the PC writes the text screen marks the rows it wrote and
// no others, and a scroll moves the marks with the rows.

#include <gtest/gtest.h>

#include "platform/terminal/terminal_picture.h"
#include "screen/screen_output.h"
#include "screen/window_stack.h"
#include "tests/support/test_pc.h"

namespace {

constexpr RowSet Row(int row) { return RowSet{1} << (row - 1); }

// Rows first..last.
constexpr RowSet Rows(int first, int last) {
  RowSet rows = 0;
  for (int r = first; r <= last; ++r) rows |= Row(r);
  return rows;
}

class WrittenRows : public ::testing::Test {
 protected:
  WrittenRows() {
    screen.InitScreenOutput();
    pc.TakeWrittenRows();  // power-on counts as written everywhere
  }
  TestPc t;
  PcMachine& pc = t.pc;
  ScreenOutputState outputState;
  ScreenOutput screen{t.machine(), outputState};
};

TEST_F(WrittenRows, AWriteToOneRowMarksThatRowOnlyAndTakingClearsTheRecord) {
  screen.PutCells(10, 7, 0x1E, "text");
  EXPECT_EQ(pc.TakeWrittenRows(), Row(7));
  EXPECT_EQ(pc.TakeWrittenRows(), 0u) << "nothing written since";
  // Past column 80 a run goes on in the next row.
  screen.PutCells(78, 3, 0x1E, "abcdef");
  EXPECT_EQ(pc.TakeWrittenRows(), Rows(3, 4));
  screen.PutAttrs(1, 25, 0x70, 80);
  EXPECT_EQ(pc.TakeWrittenRows(), Row(25));
}

TEST_F(WrittenRows, ConsoleOutputMarksTheRowsItPrintsOn) {
  ConsoleRuntime& console = t.machine().console;
  console.GotoXY(1, 12);
  console.Write("one");
  EXPECT_EQ(pc.TakeWrittenRows(), Row(12));
  console.Write("\r\n");  // moves only
  EXPECT_EQ(pc.TakeWrittenRows(), 0u);
}

TEST_F(WrittenRows, AScrollMovesTheMarksWithTheRowsAndMarksTheRowsBroughtIn) {
  screen.PutCells(1, 5, 0x1E, "written before the scroll");
  t.machine().video.ScrollWindow(1, 0, 23, 79, 1, 0x1E);  // rows 2..24 up one
  // Row 5's text is on row 4 now; row 24 is new; the rows between show what they did, moved.
  EXPECT_EQ(pc.TakeWrittenRows(), Row(4) | Row(24));
  t.machine().video.ScrollWindow(1, 0, 23, 79, -2, 0x1E);  // down two
  EXPECT_EQ(pc.TakeWrittenRows(), Rows(2, 3));
}

TEST_F(WrittenRows, ScrollsTheTerminalCannotFollowMarkTheirRows) {
  t.machine().video.ScrollWindow(9, 10, 14, 60, 1, 0x1E);  // part of the width: no terminal scroll
  EXPECT_EQ(pc.TakeWrittenRows(), Rows(10, 15));
  t.machine().video.ScrollWindow(2, 0, 5, 79, 0, 0x07);  // a whole window blanked
  EXPECT_EQ(pc.TakeWrittenRows(), Rows(3, 6));
}

TEST_F(WrittenRows, AWindowMarksTheRowsItCoversWhenOpenedAndClosed) {
  WindowStackState windowState;
  WindowStack windows(t.machine(), screen, windowState);
  windows.InitWindows();
  pc.TakeWrittenRows();
  windows.OpenWindow(20, 8, 60, 12, 15, 1, 1);
  EXPECT_EQ(pc.TakeWrittenRows() & ~Rows(8, 13), 0u) << "only the window's rows (and its shadow)";
  windows.CloseWindow();
  const RowSet closed = pc.TakeWrittenRows();
  EXPECT_NE(closed & Row(8), 0u);
  EXPECT_NE(closed & Row(12), 0u);
  EXPECT_EQ(closed & ~Rows(8, 13), 0u);
}

TEST_F(WrittenRows, TheWholeMemoryHandedOutOrAModeSetMarksEveryRow) {
  (void)t.machine().memory.Segment(kColourSegment);  // may be written anywhere
  EXPECT_EQ(pc.TakeWrittenRows(), kAllRowsWritten);
  t.machine().video.SetMode(3);
  EXPECT_EQ(pc.TakeWrittenRows(), kAllRowsWritten);
}

}  // namespace
