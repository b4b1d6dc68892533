// The mouse in the document menu: a click puts the bar on an entry, a second
// click on it opens its section, the wheel moves the bar as Down and Up, and
// a click on the quit box's Y or N answers it.

#include <gtest/gtest.h>

#include <string>

#include "menus/menu_layout.h"
#include "menus/menu_mouse.h"
#include "tests/support/menu_fixture.h"

namespace {

constexpr std::uint8_t kBar = 0x30;

// 8 entries of width 9: one column at column 37, entries on rows 11..18.
constexpr std::uint8_t kColumn = 37, kFirstRow = 11;
constexpr std::uint8_t RowOf(int n) { return static_cast<std::uint8_t>(kFirstRow + n - 1); }

TEST(MenuClicks, OneClickMovesTheBarASecondOnTheSameEntryOpensIt) {
  TestDocument doc = MenuDocument(8, 9);
  ViewerRig rig(doc);
  rig.Press().Click(40, RowOf(3));
  EXPECT_THROW(rig.Start(), ScriptExhausted);
  EXPECT_EQ(rig.run().menuSelection, 3);
  EXPECT_EQ(TextInAttr(rig, kBar), EntryName(3, 9));
  // Its first and its last cell are the entry too.
  ViewerRig twice(doc);
  twice.Press().Click(40, RowOf(3)).Click(kColumn + 8, RowOf(3));
  twice.Start();
  EXPECT_EQ(twice.view().topLine, 12);  // section 3 starts at line 12
  EXPECT_EQ(twice.Row(2), "Line 12");
}

TEST(MenuClicks, TheBarsOwnEntryOrAnotherBetweenTakesOneClickMore) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> clicks;  // column, row
    std::uint8_t selection;  // where the bar stands, the menu still open
  };
  const Case cases[] = {
      {"the entry the bar starts on", {{kColumn, RowOf(1)}}, 1},
      {"a second entry between", {{kColumn, RowOf(3)}, {kColumn, RowOf(5)}, {kColumn, RowOf(3)}}, 3},
      {"left of the bar", {{kColumn, RowOf(4)}, {kColumn - 1, RowOf(4)}, {kColumn, RowOf(4)}}, 4},
      {"right of the bar", {{kColumn, RowOf(2)}, {kColumn + 9, RowOf(2)}, {kColumn, RowOf(2)}}, 2},
      {"above the first entry", {{40, kFirstRow - 1}}, 1},
      {"below the last entry", {{40, RowOf(9)}}, 1},
  };
  for (const Case& c : cases) {
    TestDocument doc = MenuDocument(8, 9);
    ViewerRig rig(doc);
    for (const auto& [column, row] : c.clicks) rig.Press().Click(column, row);
    EXPECT_THROW(rig.Start(), ScriptExhausted) << c.name;
    EXPECT_EQ(rig.run().menuSelection, c.selection) << c.name;
    EXPECT_EQ(TextInAttr(rig, kBar), EntryName(c.selection, 9)) << c.name;
  }
}

TEST(MenuClicks, AKeyBetweenTheClicksMakesTheNextClickAFirstOne) {
  TestDocument doc = MenuDocument(8, 9);
  ViewerRig rig(doc);
  rig.Press().Click(kColumn, RowOf(3)).Extended(scan::Down).Click(kColumn, RowOf(4));
  EXPECT_THROW(rig.Start(), ScriptExhausted);
  EXPECT_EQ(rig.run().menuSelection, 4);
  ViewerRig again(doc);
  again.Press().Click(kColumn, RowOf(3)).Extended(scan::Down).Click(kColumn, RowOf(4)).Click(kColumn, RowOf(4));
  again.Start();
  EXPECT_EQ(again.view().topLine, 17);  // section 4
}

TEST(MenuClicks, EntriesOfTheSecondColumn) {
  // 21 entries: columns of 11 and 10 starting at 21 - 7 div 2 and 61 - 7 div 2,
  // the first entry of each on row 14 - 11 div 2 + 1.
  TestDocument doc = MenuDocument(21);
  ViewerRig rig(doc);
  rig.Press().Click(58, 19).Click(64, 19);
  rig.Start();
  EXPECT_EQ(rig.run().menuSelection, 21);
  EXPECT_EQ(rig.view().topLine, 102);
}

TEST(MenuWheel, StepsMoveTheBarAsDownAndUp) {
  TestDocument doc = MenuDocument(8, 9);
  ViewerRig rig(doc);
  rig.Press().WheelDown().WheelDown();
  EXPECT_THROW(rig.Start(), ScriptExhausted);
  EXPECT_EQ(rig.run().menuSelection, 3);
  ViewerRig up(doc);
  up.Press().WheelDown().WheelDown().WheelUp().WheelUp().WheelUp();
  EXPECT_THROW(up.Start(), ScriptExhausted);
  EXPECT_EQ(up.run().menuSelection, 8);  // Up on the first entry selects the last
  EXPECT_EQ(TextInAttr(up, kBar), EntryName(8, 9));
  // A wheel step never opens anything: the menu is still there.
  EXPECT_EQ(up.pc.RowText(25).substr(3, 8), " Select ");
}

TEST(MenuQuitBox, AClickOnYQuitsOnNGoesBackAndOnTheQOfQuitDoesNothing) {
  // No headings: the box's middle is 25 div 2 - 1 = 11, the question on row 13
  // from column 35: "Quit ? (Y/N)", Y at 43, N at 45.
  constexpr std::uint8_t kRow = 13;
  {
    TestDocument doc = MenuDocument(8, 9);
    ViewerRig rig(doc);
    rig.Press().Esc().Click(35, kRow).Click(43, kRow - 1).Click(45, kRow);
    EXPECT_THROW(rig.Start(), ScriptExhausted);
    EXPECT_FALSE(rig.pc.process.exitCode().has_value());
    EXPECT_EQ(rig.pc.RowText(kRow).find("Quit ?"), std::string::npos) << "the box is gone after N";
    EXPECT_EQ(TextInAttr(rig, kBar), EntryName(1, 9));
  }
  {
    TestDocument doc = MenuDocument(8, 9);
    ViewerRig rig(doc);
    rig.Press().Esc().Click(43, kRow);
    EXPECT_EXIT_CODE(0, rig.Start());
    EXPECT_TRUE(rig.pc.CursorVisible()) << "the screen was given back";
  }
}

TEST(MenuPointerRules, EntryAtCoversEachBarAndNothingElse) {
  const MenuLayout layout = ComputeMenuLayout(8, 9);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(EntryAt(layout, 8, 9, kColumn, RowOf(n)), n);
    EXPECT_EQ(EntryAt(layout, 8, 9, kColumn + 8, RowOf(n)), n);
    EXPECT_EQ(EntryAt(layout, 8, 9, kColumn - 1, RowOf(n)), 0);
    EXPECT_EQ(EntryAt(layout, 8, 9, kColumn + 9, RowOf(n)), 0);
  }
  // Neither a release nor anything but a click or a wheel step moves the bar.
  const MenuPointer none = MenuMouse(layout, 8, 9, {2, 2, false}, MouseEvent{});
  EXPECT_EQ(none.selection, 2);
  EXPECT_FALSE(none.open);
}

}  // namespace

namespace {

TEST(InfoBoxMouse, AWheelStepOrAClickClosesTheBoxAndMovesNothing) {
  for (const bool wheel : {true, false}) {
    TestDocument doc(NumberedLines(100));
    doc.header().infoCount = 1;
    doc.header().infoLine[1] = PString<58>("Made for the test");
    ViewerRig rig(doc);
    rig.Start();
    std::vector<std::string> page;
    for (std::uint8_t row = 1; row <= 25; ++row) page.push_back(rig.pc.RowText(row));
    rig.Press().Type("i");
    if (wheel) {
      rig.Press().WheelDown();
    } else {
      rig.Press().Click(40, 12);
    }
    ASSERT_TRUE(rig.HandleKeys());
    EXPECT_EQ(rig.view().topLine, 1) << wheel;
    for (std::uint8_t row = 1; row <= 25; ++row) EXPECT_EQ(rig.pc.RowText(row), page[row - 1]) << int(row);
    EXPECT_EQ(rig.pc.keys.KeysLeft(), 0u);
  }
}

}  // namespace
