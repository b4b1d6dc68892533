// The modelled console runtime: cursor text output inside a window.

#include <gtest/gtest.h>

#include "tests/support/test_pc.h"

namespace {

// Drives the console runtime and reads the result back from screen memory, the cursor and the
// scroll queue. GotoXY, WhereX and WhereY count from 1 inside the current window, while the TestPc
// readers count from 1 on the whole screen, so a test that sets a window has to keep the two
// apart. Writing goes on from the cursor in the current text attribute, and running past the
// window's last cell scrolls only the window. Scrolls over the full width are also queued until
// TakeScroll removes them.
TEST(PcConsole, WritesAtTheBiosCursorInTheTextAttribute) {
  TestPc t;
  ConsoleRuntime& con = t.machine().console;
  con.SetTextAttr(0x1E);
  con.GotoXY(5, 3);
  con.Write("abc");
  EXPECT_EQ(t.RowText(3).substr(4, 3), "abc");
  EXPECT_EQ(t.AttrAt(7, 3), 0x1E);
  // The cell after the text keeps its old attribute: only written cells are coloured.
  EXPECT_EQ(t.AttrAt(8, 3), 0x07);
  EXPECT_EQ(con.WhereX(), 8);
  EXPECT_EQ(con.WhereY(), 3);
  EXPECT_EQ(t.CursorColumn(), 8);  // the hardware cursor follows
}

TEST(PcConsole, ControlCharactersMoveTheCursorAndAreNotShown) {
  TestPc t;
  ConsoleRuntime& con = t.machine().console;
  con.GotoXY(1, 1);
  // After abc the cursor is in column 4. BS moves it to 3, X replaces c, CR goes to 1, > replaces
  // a, and LF goes down in column 2, where ! lands. BEL is only counted.
  con.Write("abc\bX\r>\n\x07!");
  EXPECT_EQ(t.RowTrimmed(1), ">bX");
  EXPECT_EQ(t.RowTrimmed(2), " !");  // LF keeps the column
  EXPECT_EQ(t.pc.console().state().bells, 1u);
  con.GotoXY(1, 3);
  con.Write("\b");  // no backspace past the window's left edge
  EXPECT_EQ(con.WhereX(), 1);
}

TEST(PcConsole, WindowCoordinatesWrapAndScrollInsideTheWindow) {
  TestPc t;
  ConsoleRuntime& con = t.machine().console;
  auto cells = t.machine().memory.Segment(kColourSegment);
  for (int row = 1; row <= 25; ++row)
    for (int col = 0; col < 80; ++col) cells[(row - 1) * 160 + col * 2] = static_cast<std::uint8_t>('a' + row % 26);
  con.Window(11, 2, 20, 4);  // 10 columns, 3 rows
  EXPECT_EQ(con.WhereX(), 1);
  EXPECT_EQ(con.WhereY(), 1);
  EXPECT_EQ(t.CursorColumn(), 11);
  EXPECT_EQ(t.CursorRow(), 2);
  con.GotoXY(11, 1);  // outside the window: ignored
  EXPECT_EQ(con.WhereX(), 1);
  // Column 9, row 3 of the window is column 19, row 4 of the screen, which leaves room for two
  // characters.
  con.GotoXY(9, 3);
  con.Write("XYZ");  // X Y at columns 19-20, Z wraps and scrolls the window
  // Row r starts as 'a' + r: rows 3 and 4 of the window moved up by one.
  EXPECT_EQ(t.RowText(2).substr(10, 10), std::string(10, 'd'));
  EXPECT_EQ(t.RowText(3).substr(10, 8), std::string(8, 'e'));
  EXPECT_EQ(t.RowText(3).substr(18, 2), "XY");
  EXPECT_EQ(t.RowText(4).substr(10, 10), "Z         ");
  EXPECT_EQ(t.RowText(4).substr(0, 10), std::string(10, 'e'));  // outside: untouched
  EXPECT_EQ(t.RowText(2).substr(0, 10), std::string(10, 'c'));
  EXPECT_EQ(t.RowText(5), std::string(80, 'f'));
  EXPECT_FALSE(t.pc.TakeScroll());  // not full width: no terminal scroll
}

TEST(PcConsole, InsLineAndDelLineScrollTheWindowBelowTheCursorAndReportIt) {
  TestPc t;
  ConsoleRuntime& con = t.machine().console;
  for (int row = 1; row <= 25; ++row) {
    con.GotoXY(1, static_cast<std::uint8_t>(row));
    con.Write(std::string(1, static_cast<char>('A' + row - 1)));
  }
  // Empties the queue, so that the next event taken can only come from DelLine.
  while (t.pc.TakeScroll()) {
  }
  con.Window(1, 2, 80, 24);
  con.SetTextAttr(0x17);
  con.GotoXY(1, 1);
  con.DelLine();  // row 2 goes, rows 3..24 move up
  EXPECT_EQ(t.CharAt(1, 2), 'C');
  EXPECT_EQ(t.CharAt(1, 24), ' ');
  EXPECT_EQ(t.AttrAt(1, 24), 0x17);
  EXPECT_EQ(t.CharAt(1, 25), 'Y');
  // The event gives screen rows, not window rows: row 1 of the window is reported as 2.
  auto up = t.pc.TakeScroll();
  ASSERT_TRUE(up);
  EXPECT_EQ(up->top, 2);
  EXPECT_EQ(up->bottom, 24);
  EXPECT_EQ(up->lines, 1);

  con.InsLine();
  EXPECT_EQ(t.CharAt(1, 2), ' ');
  EXPECT_EQ(t.CharAt(1, 3), 'C');
  auto down = t.pc.TakeScroll();
  ASSERT_TRUE(down);
  // A negative count means the rows moved down.
  EXPECT_EQ(down->lines, -1);
  EXPECT_EQ(t.CharAt(1, 1), 'A');  // above the window
}

TEST(PcConsole, ClrScrBlanksTheWindowInTheTextAttribute) {
  TestPc t;
  ConsoleRuntime& con = t.machine().console;
  con.Write("top");
  con.Window(1, 2, 80, 25);
  con.SetTextAttr(0x4F);
  con.ClrScr();
  EXPECT_EQ(t.RowTrimmed(1), "top");
  EXPECT_EQ(t.AttrAt(80, 25), 0x4F);
  // Clearing also puts the cursor at the window's top left corner, row 2 of the screen.
  EXPECT_EQ(t.CursorRow(), 2);
  EXPECT_EQ(con.WindowBottom(), 24);
}

TEST(PcConsole, DelayAsksTheSleeperAndDoesNotSleep) {
  TestPc t;
  t.machine().console.Delay(1500);
  t.machine().console.Delay(250);
  EXPECT_EQ(t.sleeper.calls, 2u);
  // 1500 and 250 add up in the sleeper, so the test takes no real time.
  EXPECT_EQ(t.sleeper.totalMilliseconds, 1750u);
}

TEST(PcConsole, TextModeLeavesGraphicsAndResetsTheWindow) {
  TestPc t({.adapter = AdapterModel::VgaColour, .initialMode = 0x12});
  ConsoleRuntime& con = t.machine().console;
  con.TextMode(3);
  EXPECT_TRUE(t.pc.InTextMode());
  EXPECT_EQ(con.WindowBottom(), 24);
  con.Write("ok");
  EXPECT_EQ(t.RowTrimmed(1), "ok");
}

TEST(PcConsole, WritesWaitForTheRetraceOnlyWithCheckSnowOnACga) {
  TestPc cga({.adapter = AdapterModel::Cga});
  cga.machine().console.SetCheckSnow(false);
  std::uint32_t before = cga.StatusReads();
  cga.machine().console.Write("abc");
  EXPECT_EQ(cga.StatusReads(), before);
  cga.machine().console.SetCheckSnow(true);
  cga.machine().console.Write("abc");
  // At least one status read for each of the three characters. The earlier baseline still holds
  // because the first write added no reads.
  EXPECT_GE(cga.StatusReads(), before + 3);

  TestPc vga;
  vga.machine().console.SetCheckSnow(true);
  before = vga.StatusReads();
  vga.machine().console.Write("abc");
  EXPECT_EQ(vga.StatusReads(), before);
}

TEST(PcConsole, MonochromeWritesGoToB000) {
  TestPc t({.adapter = AdapterModel::Mda, .initialMode = 7});
  t.machine().console.Write("mono");
  EXPECT_EQ(t.RowTrimmed(1), "mono");
  EXPECT_EQ(t.machine().memory.Segment(kMonoSegment)[0], 'm');
  // Shows that the text went to the monochrome segment alone.
  EXPECT_NE(t.machine().memory.Segment(kColourSegment)[0], 'm');
}

}  // namespace

namespace {

TEST(PcScrollQueue, KeepsTheOldestScrollsWhenNobodyTakesThem) {
  TestPc t;
  ConsoleRuntime& con = t.machine().console;
  con.GotoXY(1, 1);
  // The window is the full screen, so each DelLine is a full-width scroll; eight more are made
  // than the queue holds, and those are not handed out.
  for (int i = 0; i < kScrollQueueSize + 8; ++i) con.DelLine();
  int taken = 0;
  while (auto event = t.pc.TakeScroll()) {
    EXPECT_EQ(event->top, 1);
    EXPECT_EQ(event->bottom, 25);
    EXPECT_EQ(event->lines, 1);
    ++taken;
  }
  EXPECT_EQ(taken, kScrollQueueSize);
}

}  // namespace
