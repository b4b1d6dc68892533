// The mouse over the page: the wheel moves the view as Down and Up do, a click
// on a key hint of the title or status row does what its key does, and a
// click anywhere else does nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/viewer_rig.h"
#include "viewer/key_hints.h"
#include "viewer/page_display.h"

namespace {

// The status row as the page shows it with both output commands.
const std::string kStatusRow =
    " L:           \x18/\x19, PgUp/Dn,Hm,End, <F>ind, <R>epeat, <P>rint, <T>o file, <Q>uit ";

// Column (1-based) of the first character of what in text.
std::uint8_t ColumnOf(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return static_cast<std::uint8_t>(at + 1);
}

TEST(KeyHints, EveryCellOfAHintIsItsKeyAndNothingElseIsAKey) {
  ASSERT_EQ(StatusRowText(3).str(), kStatusRow);
  struct HintCase {
    std::string hint;  // as written on the row
    char key;
  };
  const HintCase hints[] = {{"<F>ind", 'F'}, {"<R>epeat", 'R'}, {"<P>rint", 'P'}, {"<T>o file", 'T'}, {"<Q>uit", 'Q'}};
  for (const HintCase& h : hints) {
    const std::uint8_t first = ColumnOf(kStatusRow, h.hint);
    const std::uint8_t last = static_cast<std::uint8_t>(first + h.hint.size() - 1);
    for (std::uint8_t col = first; col <= last; ++col) {
      const std::optional<HintKey> key = KeyHintAt(kStatusRow, col);
      ASSERT_TRUE(key) << h.hint << " column " << int(col);
      EXPECT_EQ(key->code, h.key) << h.hint;
      EXPECT_FALSE(key->extended);
    }
    EXPECT_FALSE(KeyHintAt(kStatusRow, static_cast<std::uint8_t>(last + 1))) << "after " << h.hint;
    EXPECT_FALSE(KeyHintAt(kStatusRow, static_cast<std::uint8_t>(first - 1))) << "before " << h.hint;
  }
  for (const std::string other : {"L:", "PgUp", "End"}) {
    EXPECT_FALSE(KeyHintAt(kStatusRow, ColumnOf(kStatusRow, other))) << other;
  }
  // The title row with help: F1 is the help's key; a title is no hint even where it looks like one.
  const std::string title = "Read <F>ast" + std::string(49, ' ') + " F1, <M>enu, <I>nfo ";
  ASSERT_EQ(title.size(), 80u);
  const std::optional<HintKey> f1 = KeyHintAt(title, ColumnOf(title, "F1"), 61);
  ASSERT_TRUE(f1);
  EXPECT_TRUE(f1->extended);
  EXPECT_EQ(f1->code, 0x3B);
  EXPECT_EQ(KeyHintAt(title, ColumnOf(title, "<M>enu") + 1, 61)->code, 'M');
  EXPECT_EQ(KeyHintAt(title, ColumnOf(title, "<I>nfo") + 5, 61)->code, 'I');
  EXPECT_FALSE(KeyHintAt(title, ColumnOf(title, "<F>ast"), 61));
  // Letters that are no key of the page are no hint.
  EXPECT_FALSE(KeyHintAt("<C>ancel", 1));
}

TEST(PageWheel, StepsMoveThreeLinesOrTheSetNumberAndStopAtTheEnds) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().WheelDown().WheelDown();
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 7);
  EXPECT_EQ(rig.view().linesAbove, 6);
  EXPECT_EQ(rig.Row(2), "Line 7");
  EXPECT_EQ(rig.Row(24), "Line 29");
  // The status row follows: the last line shown and how far through.
  EXPECT_NE(rig.Row(25).find("   29  29%"), std::string::npos) << rig.Row(25);
  rig.Press().WheelUp().WheelDown(1).WheelDown(10);
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 4 + 1 + 10);
  // At the end (line 100 on the last text row, top 78) a step moves what is left.
  rig.MoveTo(76);
  rig.Press().WheelDown().WheelDown();
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 78);
  rig.MoveTo(2);
  rig.Press().WheelUp();
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 1);
}

TEST(PageWheel, TheMarkedBlockFollowsAsWithDownThreeTimes) {
  TestDocument doc(NumberedLines(100));
  ViewerRig wheel(doc), keys(doc);
  wheel.Start();
  keys.Start();
  wheel.Press().Type("b").WheelDown().WheelDown().WheelUp();
  keys.Press().Type("b");
  for (int i = 0; i < 6; ++i) keys.Press().Extended(scan::Down);
  for (int i = 0; i < 3; ++i) keys.Press().Extended(scan::Up);
  ASSERT_TRUE(wheel.HandleKeys());
  ASSERT_TRUE(keys.HandleKeys());
  EXPECT_EQ(wheel.view().topLine, 4);
  EXPECT_EQ(wheel.view().blockFirst, keys.view().blockFirst);
  EXPECT_EQ(wheel.view().blockLast, keys.view().blockLast);
  EXPECT_GT(wheel.view().blockLast, wheel.view().blockFirst);
  for (std::uint8_t row = 1; row <= 25; ++row) {
    EXPECT_EQ(wheel.pc.RowText(row), keys.pc.RowText(row)) << "row " << int(row);
    for (std::uint8_t col : {1, 40}) EXPECT_EQ(wheel.pc.AttrAt(col, row), keys.pc.AttrAt(col, row)) << int(row);
  }
}

TEST(PageClicks, AClickOnTheTextRowsOrBetweenHintsDoesNothing) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  rig.MoveTo(10);
  rig.Press().Extended(scan::Right);  // draws the page at the new place
  ASSERT_TRUE(rig.HandleKeys());
  std::vector<std::string> before;
  for (std::uint8_t row = 1; row <= 25; ++row) before.push_back(rig.pc.RowText(row));
  rig.Press().Click(1, 2).Click(40, 12).Click(80, 24).Click(5, 1).Click(ColumnOf(kStatusRow, "PgUp"), 25);
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 10);
  EXPECT_EQ(rig.view().hOffset, 1);
  EXPECT_FALSE(rig.view().marking);
  for (std::uint8_t row = 1; row <= 25; ++row) EXPECT_EQ(rig.pc.RowText(row), before[row - 1]) << int(row);
}

TEST(PageClicks, AClickOnQuitEndsTheRunLikeQ) {
  TestDocument doc(NumberedLines(100));
  ViewerRig rig(doc);
  rig.Start();
  const std::string status = rig.pc.RowText(25);
  rig.Press().Click(static_cast<std::uint8_t>(ColumnOf(status, "<Q>uit") + 3), 25).Type("x");
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.keys.KeysLeft(), 1u);
}

TEST(PageClicks, HintsOpenWhatTheirKeysOpen) {
  struct Case {
    const char* hint;     // clicked on its first letter
    std::uint8_t row;     // 1: title row, 25: status row
    const char* shows;    // what the screen then shows on its bottom row or in the box
  };
  const Case cases[] = {
      {"<F>ind", 25, "Text to find: "},
      {"<I>nfo", 1, nullptr},  // the info box: the page rows change
  };
  for (const Case& c : cases) {
    TestDocument doc(NumberedLines(100));
    ViewerRig rig(doc);
    rig.Start();
    const std::string row = rig.pc.RowText(c.row);
    std::vector<std::string> page;
    for (std::uint8_t r = 2; r < 25; ++r) page.push_back(rig.pc.RowText(r));
    rig.Press().Click(ColumnOf(row, c.hint), c.row);
    // What the key opens waits for a key; the script runs out while it is shown.
    EXPECT_THROW(rig.HandleKeys(), ScriptExhausted) << c.hint;
    if (c.shows) {
      EXPECT_NE(rig.pc.RowText(25).find(c.shows), std::string::npos) << c.hint << ": " << rig.pc.RowText(25);
    } else {
      bool changed = false;
      for (std::uint8_t r = 2; r < 25; ++r) changed = changed || rig.pc.RowText(r) != page[r - 2];
      EXPECT_TRUE(changed) << c.hint << ": the box is not over the page";
    }
  }
}

}  // namespace
