// The menu screen: frame, heading banner, prompt, the ten colour schemes and
// the monochrome colours, the banner patterns, and the cut of long entries
// in three columns.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/menu_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// 74 characters, which with three frame cells on either side fill row 25.
const std::string kPrompt = " Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit ";
// The banner's middle is 41 cells wide, between end pieces of 20 cells on the left and 19 on the
// right, 80 in all. The right gradient mirrors the left with one light cell less.
const std::string kUpperHalves(41, '\xDF'), kLowerHalves(41, '\xDC'), kBlanks41(41, ' ');
const std::string kGradientLeft = std::string(11, '\xB0') + std::string(5, '\xB1') + std::string(3, '\xB2') + "\xDB";
const std::string kGradientRight = "\xDB" + std::string(3, '\xB2') + std::string(5, '\xB1') + std::string(10, '\xB0');

// Moves the list to the header's numbering, which starts at 1: headings[0] goes to heading[1]. The
// count is set along with it, and an empty list gives a count of 0.
void SetHeadings(TestDocument& doc, const std::vector<std::string>& headings) {
  doc.header().headingCount = static_cast<std::uint8_t>(headings.size());
  for (std::size_t t = 0; t < headings.size(); ++t) doc.header().heading[t + 1] = PString<40>(headings[t]);
}

// Two headings make a banner of four rows: upper half blocks, one row for each heading, lower half
// blocks. No key is scripted, so Start stops with the finished menu on the screen.
TEST(MenuScreen, FrameBannerHeadingsAndPrompt) {
  TestDocument doc = MenuDocument(8, 9);
  SetHeadings(doc, {"PC CRAFTSMAN", "Cumulative Index"});
  doc.header().menuStyle = 3;  // scheme 3: light grey on black; gradient banner
  ViewerRig rig(doc);
  EXPECT_THROW(rig.Start(), ScriptExhausted);

  EXPECT_EQ(rig.pc.RowText(1), kGradientLeft + kUpperHalves + kGradientRight);
  // Each heading centred in yellow on the menu's black.
  EXPECT_EQ(rig.pc.RowText(2), kGradientLeft + std::string(14, ' ') + "PC CRAFTSMAN" + std::string(15, ' ') +
                                   kGradientRight);
  EXPECT_EQ(rig.pc.RowText(3), kGradientLeft + std::string(12, ' ') + "Cumulative Index" + std::string(13, ' ') +
                                   kGradientRight);
  // Centring 12 characters in 41 leaves 29 blanks, 14 before and 15 after, so the heading starts
  // at column 21 + 14 = 35. Yellow covers the letters alone; the blank at column 34 keeps the
  // menu's 0x07.
  EXPECT_TRUE(AllAttrs(rig, 35, 2, 12, 0x0E));
  EXPECT_EQ(rig.pc.AttrAt(34, 2), 0x07);
  EXPECT_EQ(rig.pc.RowText(4), kGradientLeft + kLowerHalves + kGradientRight);
  // Below the banner the single frame; the prompt over its bottom line from column 4.
  EXPECT_EQ(rig.pc.RowText(5), "\xB3" + std::string(78, ' ') + "\xB3");
  EXPECT_EQ(rig.pc.RowText(25), "\xC0\xC4\xC4" + kPrompt + "\xC4\xC4\xD9");
  EXPECT_TRUE(AllAttrs(rig, 1, 25, 80, 0x07));
  EXPECT_TRUE(AllAttrs(rig, 1, 1, 80, 0x07));
  EXPECT_EQ(rig.state().menus.colours.highlight, 0x40);
  EXPECT_FALSE(rig.pc.CursorVisible());
}

// Without headings the frame's top line takes row 1, where the banner would otherwise begin.
TEST(MenuScreen, NoHeadingsNoBanner) {
  TestDocument doc = MenuDocument(8, 9);
  ViewerRig rig(doc);
  EXPECT_THROW(rig.Start(), ScriptExhausted);
  EXPECT_EQ(rig.pc.RowText(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(rig.pc.RowText(2), "\xB3" + std::string(78, ' ') + "\xB3");
}

// storedStyle differs from style in one case, style 57 on a colour screen, which the program
// rewrites to 1 in its header.
struct SchemeCase {
  const char* name;
  std::uint8_t style;      // the header's menu style
  bool colour;             // a colour screen (VGA) or a monochrome one (MDA)
  std::uint8_t normal;     // attribute of the menu screen
  std::uint8_t highlight;  // attribute of the bar
  std::string leftPiece;   // the banner's end pieces
  std::string rightPiece;
  std::uint8_t storedStyle;  // the header's style afterwards
};

class Schemes : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(Schemes, ColoursAndBannerPattern) {
  const SchemeCase& c = GetParam();
  TestDocument doc = MenuDocument(8, 9);
  // One heading is enough to bring up the banner, whose end pieces are compared below.
  SetHeadings(doc, {"Heading"});
  doc.header().menuStyle = c.style;
  // Set in every case, but expected on the screen just where the style leads to scheme 1 in colour
  // (1, 11, 41 and 57). The other cases show that the header's own colours are then ignored.
  doc.header().menuBoxColour = 0x4E;  // scheme 1: yellow on red
  doc.header().menuBarColour = 0x2F;  // and white on green
  PcConfig config;
  if (!c.colour) config = {.adapter = AdapterModel::Mda, .initialMode = 7};
  ViewerRig rig(doc, config);
  EXPECT_THROW(rig.Start(), ScriptExhausted);
  // Row 24 lies below the eight entries and above the bottom line, so this cell shows the plain
  // background.
  EXPECT_EQ(rig.pc.AttrAt(40, 24), c.normal) << "inside the menu";
  EXPECT_EQ(rig.pc.AttrAt(1, 25), c.normal) << "the frame";
  EXPECT_EQ(rig.pc.AttrAt(37, 11), c.highlight) << "the bar on entry 1";
  EXPECT_EQ(rig.pc.AttrAt(37, 12), c.normal) << "entry 2";
  EXPECT_EQ(rig.pc.RowText(1).substr(0, 20), c.leftPiece);
  EXPECT_EQ(rig.pc.RowText(1).substr(61), c.rightPiece);
  EXPECT_EQ(rig.run().header.menuStyle, c.storedStyle);
}

const std::string kLight20(20, '\xB0'), kLight19(19, '\xB0'), kMedium20(20, '\xB1'), kMedium19(19, '\xB1'),
    kDark20(20, '\xB2'), kDark19(19, '\xB2'), kFull20(20, '\xDB'), kFull19(19, '\xDB');

// The style's last digit gives the colour scheme, with 0 for scheme 10, and (style - 1) div 10
// gives the banner pattern. Style 25 is scheme 5 with pattern 2, medium shade; style 20 is scheme
// 10 with pattern 1, light shade, not 2. A monochrome screen keeps the pattern but has the same
// two attributes for any scheme tested.
INSTANTIATE_TEST_SUITE_P(
    Styles, Schemes,
    ::testing::Values(
        SchemeCase{"Scheme1OwnColours", 1, true, 0x4E, 0x2F, kGradientLeft, kGradientRight, 1},
        SchemeCase{"Scheme2", 2, true, 0x07, 0x30, kGradientLeft, kGradientRight, 2},
        SchemeCase{"Scheme3", 3, true, 0x07, 0x40, kGradientLeft, kGradientRight, 3},
        SchemeCase{"Scheme4", 4, true, 0x4F, 0x30, kGradientLeft, kGradientRight, 4},
        SchemeCase{"Scheme5", 5, true, 0x2F, 0x02, kGradientLeft, kGradientRight, 5},
        SchemeCase{"Scheme6", 6, true, 0x02, 0x70, kGradientLeft, kGradientRight, 6},
        SchemeCase{"Scheme7", 7, true, 0x02, 0x20, kGradientLeft, kGradientRight, 7},
        SchemeCase{"Scheme8", 8, true, 0x6F, 0xE0, kGradientLeft, kGradientRight, 8},
        SchemeCase{"Scheme9", 9, true, 0x9F, 0x0F, kGradientLeft, kGradientRight, 9},
        SchemeCase{"Scheme10", 10, true, 0x9F, 0xF0, kGradientLeft, kGradientRight, 10},
        SchemeCase{"StyleZeroIsScheme10", 0, true, 0x9F, 0xF0, kGradientLeft, kGradientRight, 0},
        SchemeCase{"Style11LightShade", 11, true, 0x4E, 0x2F, kLight20, kLight19, 11},
        SchemeCase{"Style20LightShadeScheme10", 20, true, 0x9F, 0xF0, kLight20, kLight19, 20},
        SchemeCase{"Style25MediumShade", 25, true, 0x2F, 0x02, kMedium20, kMedium19, 25},
        SchemeCase{"Style32DarkShade", 32, true, 0x07, 0x30, kDark20, kDark19, 32},
        SchemeCase{"Style41FullBlock", 41, true, 0x4E, 0x2F, kFull20, kFull19, 41},
        SchemeCase{"Style50FullBlock", 50, true, 0x9F, 0xF0, kFull20, kFull19, 50},
        SchemeCase{"Style57BecomesOneInColour", 57, true, 0x4E, 0x2F, kGradientLeft, kGradientRight, 1},
        SchemeCase{"MonochromeKeepsStyle57", 57, false, 0x0F, 0x70, kFull20, kFull19, 57},
        SchemeCase{"MonochromeIgnoresTheScheme", 4, false, 0x0F, 0x70, kGradientLeft, kGradientRight, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Scheme 9 uses 0x9F, whose top bit means blinking text while blinking is enabled and a bright
// background once it is off. The menu therefore has to switch blinking off each time it opens, not
// just at start-up.
TEST(MenuScreen, BrightBackgroundsWhileTheMenuIsUp) {
  TestDocument doc = MenuDocument(8, 9);
  doc.header().menuStyle = 9;  // light blue background
  ViewerRig rig(doc);
  rig.Press().Type("c");
  rig.Start();
  // Something gave blinking back (as a program run does); the menu takes it away again.
  rig.viewer.context().output.EnableBlinking(rig.run().adapterClass);
  ASSERT_TRUE(rig.pc.pc.BlinkEnabled());
  rig.Press().Type("m");
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_FALSE(rig.pc.pc.BlinkEnabled());
}

// Entries longer than 22 characters in three columns are cut for the rest of the run.
TEST(LongEntries, CutTo22InThreeColumnsAlsoOnTheTitleRow) {
  // 34 entries need three columns, where 22 characters is the limit. The cut is made in the
  // header's entries themselves, so the title row shows the short name too, even after the menu is
  // gone.
  TestDocument doc = MenuDocument(34, 30);
  ViewerRig rig(doc);
  rig.Press().Extended(scan::End).Enter();  // entry 34
  rig.Start();
  EXPECT_EQ(rig.run().menuEntryWidth, 22);
  for (int n = 1; n <= 34; ++n) EXPECT_EQ(rig.run().header.menuEntry[n].str(), EntryName(n, 30).substr(0, 22));
  EXPECT_EQ(rig.view().topLine, 5 * 34 - 3);
  const std::string title = rig.pc.RowText(1);
  // The blank after the 22 characters proves that the name ends there.
  EXPECT_NE(title.find("\x15-" + EntryName(34, 22) + " "), std::string::npos) << title;

  // Drawn again: columns at 6, 30 and 54.
  rig.Press().Type("m");
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  // The columns hold 12, 11 and 11 entries from row 9 down. Entry 13 therefore heads the second
  // column, and entry 34, eleventh in the third, is on row 19.
  EXPECT_EQ(Cells(rig, 6, 9, 22), EntryName(1, 22));
  EXPECT_EQ(Cells(rig, 30, 9, 22), EntryName(13, 22));
  EXPECT_EQ(Cells(rig, 54, 19, 22), EntryName(34, 22));
}

// 32 entries still fit in two columns of 16, so the limit of 22 does not apply and the full 30
// characters stay.
TEST(LongEntries, TwoColumnsKeepThem) {
  TestDocument doc = MenuDocument(32, 30);
  ViewerRig rig(doc);
  EXPECT_THROW(rig.Start(), ScriptExhausted);
  EXPECT_EQ(rig.run().menuEntryWidth, 30);
  EXPECT_EQ(Cells(rig, 6, 8, 30), EntryName(1, 30));  // 21 - 15
}

TEST(LongEntries, ExactlyTwentyTwoAreNotCut) {
  // 40 entries make three columns of at most 14, so the limit applies and the width just meets it.
  // The first entry starts at column 17 - 22 div 2 = 6.
  TestDocument doc = MenuDocument(40, 22);
  ViewerRig rig(doc);
  EXPECT_THROW(rig.Start(), ScriptExhausted);
  EXPECT_EQ(rig.run().menuEntryWidth, 22);
  EXPECT_EQ(Cells(rig, 6, 8, 22), EntryName(1, 22));  // h = 14: first row 7
}

}  // namespace
