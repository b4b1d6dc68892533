// Where the menu puts its entries in one, two and three columns, and how
// the arrow keys move the bar, on the modelled 25-row colour screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/menu_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

constexpr std::uint8_t kNormal = 0x1F, kBar = 0x30;  // the test menu's colours (style 1)

struct LayoutCase {
  const char* name;
  int entries;                         // menuCount, every entry 9 characters wide
  std::vector<std::uint8_t> columns;   // start column of each menu column
  std::vector<int> perColumn;          // entries in each menu column
  std::uint8_t firstEntryRow;          // row of the first entry of every column
};

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, EveryEntryAtItsPlace) {
  const LayoutCase& c = GetParam();
  TestDocument doc = MenuDocument(c.entries, 9);
  ViewerRig rig(doc);
  EXPECT_THROW(rig.Start(), ScriptExhausted);  // the menu is up and waits for a key
  int n = 1;
  for (std::size_t column = 0; column < c.columns.size(); ++column) {
    for (int place = 0; place < c.perColumn[column]; ++place, ++n) {
      const auto row = static_cast<std::uint8_t>(c.firstEntryRow + place);
      EXPECT_EQ(Cells(rig, c.columns[column], row, 9), EntryName(n, 9)) << "entry " << n;
      EXPECT_TRUE(AllAttrs(rig, c.columns[column], row, 9, n == 1 ? kBar : kNormal)) << "entry " << n;
    }
  }
  EXPECT_EQ(n - 1, c.entries);
  EXPECT_EQ(TextInAttr(rig, kBar), EntryName(1, 9)) << "only the first entry is highlighted";
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Layouts,
    ::testing::Values(LayoutCase{"Six", 6, {37}, {6}, 11},           // first row 14 - 3 - 1
                      LayoutCase{"Eight", 8, {37}, {8}, 11},         // rows 11..18 at column 37
                      LayoutCase{"Sixteen", 16, {37}, {16}, 8},      // rows 8..23
                      LayoutCase{"Seventeen", 17, {17, 57}, {9, 8}, 11},
                      LayoutCase{"TwentyOne", 21, {17, 57}, {11, 10}, 10},
                      LayoutCase{"ThirtyTwo", 32, {17, 57}, {16, 16}, 8},  // one row lower above 30
                      LayoutCase{"ThirtyThree", 33, {13, 37, 61}, {11, 11, 11}, 10},
                      LayoutCase{"ThirtyFour", 34, {13, 37, 61}, {12, 11, 11}, 9},
                      LayoutCase{"FiftySix", 56, {13, 37, 61}, {19, 19, 18}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
  const char* name;
  int entries;
  std::uint8_t from;      // menuSelection before the key
  bool extended;          // an extended key (scan code) or a plain one
  std::uint8_t code;
  std::uint8_t to;        // menuSelection after it
};

class MenuKeys : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MenuKeys, MoveTheBar) {
  const MoveCase& c = GetParam();
  TestDocument doc = MenuDocument(c.entries, 9);
  ViewerRig rig(doc);
  rig.viewer.StartServices();
  rig.viewer.startup().StartViewer();
  rig.run().menuSelection = c.from;
  if (c.extended) {
    rig.Press().Extended(c.code);
  } else {
    rig.Press().Key(c.code, 0);
  }
  EXPECT_THROW(rig.viewer.menus().menu.OpenDocumentMenu(), ScriptExhausted);
  EXPECT_EQ(rig.run().menuSelection, c.to);
  EXPECT_EQ(TextInAttr(rig, kBar), EntryName(c.to, 9)) << "the bar stands on the new entry alone";
}

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, MenuKeys,
    ::testing::Values(
        MoveCase{"UpOnTheFirstGoesToTheLast", 8, 1, true, scan::Up, 8},
        MoveCase{"DownOnTheLastGoesToTheFirst", 8, 8, true, scan::Down, 1},
        MoveCase{"Up", 8, 5, true, scan::Up, 4},
        MoveCase{"Down", 8, 5, true, scan::Down, 6},
        MoveCase{"Home", 21, 17, true, scan::Home, 1},
        MoveCase{"End", 21, 3, true, scan::End, 21},
        MoveCase{"AltF1ReadsAsUp", 8, 5, true, 0x68, 4},  // scan code 68h upper-cases to "H"
        MoveCase{"OneColumnLeftDoesNothing", 8, 3, true, scan::Left, 3},
        MoveCase{"OneColumnRightDoesNothing", 8, 3, true, scan::Right, 3},
        MoveCase{"PgDnDoesNothing", 21, 3, true, scan::PgDn, 3},
        MoveCase{"PgUpDoesNothing", 21, 3, true, scan::PgUp, 3},
        MoveCase{"PlainKeyDoesNothing", 21, 3, false, 'x', 3},
        MoveCase{"TwoColumnsRightIsCutToTheLast", 21, 11, true, scan::Right, 21},
        MoveCase{"TwoColumnsLeftFromTheLast", 21, 21, true, scan::Left, 10},
        MoveCase{"TwoColumnsLeftFromTheFirstColumn", 21, 3, true, scan::Left, 14},
        MoveCase{"TwoColumnsRightFromTheSecondColumn", 21, 15, true, scan::Right, 4},
        MoveCase{"ThreeColumnsRightFromTheFirstBottom", 34, 12, true, scan::Right, 24},
        MoveCase{"ThreeColumnsLeftFromTheFirstIsCut", 34, 12, true, scan::Left, 34},
        MoveCase{"ThreeColumnsLeftFromTheFirstTop", 34, 1, true, scan::Left, 24},
        MoveCase{"ThreeColumnsRightFromTheThird", 34, 30, true, scan::Right, 7},
        MoveCase{"ThreeColumnsLeftFromTheThird", 34, 24, true, scan::Left, 13},
        MoveCase{"ThreeColumnsLeftFromTheSecond", 34, 13, true, scan::Left, 1},
        MoveCase{"ThreeColumnsRightFromTheSecond", 34, 13, true, scan::Right, 24},
        MoveCase{"ThreeColumnsRightFromTheSecondBottom", 34, 23, true, scan::Right, 34},
        // 35 entries: h = 12, k = 24; 24 - 12 + 24 = 36 is cut to the last.
        MoveCase{"ThreeColumnsRightFromTheSecondIsCut", 35, 24, true, scan::Right, 35}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
