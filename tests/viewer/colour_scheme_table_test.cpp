// Every one of the 19 colour schemes, as the start-up table gives them: the
// viewer started with the header's scheme shows these five colours.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/viewer_rig.h"

namespace {

// One scheme number and the colours the viewer must hold after starting with it.
struct SchemeRow {
  std::uint8_t scheme;  // the header's colourScheme
  // Attribute bytes with the background in the high digit and the foreground in the low one: 0x1E
  // is yellow on blue.
  CellAttr text, emphasis1, emphasis2, emphasis3, bar;
};

// Scheme 1 takes the header's own colours; these are set in the test.
constexpr CellAttr kOwnText = 0x4A, kOwnEmphasis1 = 0x4B, kOwnEmphasis2 = 0x4C, kOwnEmphasis3 = 0x4D,
                   kOwnBar = 0x2E;

// googletest finds this by the argument's type and names a failing row with it. The cast is needed
// because a std::uint8_t would be written as a character.
void PrintTo(const SchemeRow& row, std::ostream* os) { *os << "scheme " << int(row.scheme); }

class ColourSchemeTable : public testing::TestWithParam<SchemeRow> {};

TEST_P(ColourSchemeTable, StartsWithTheSchemesFiveColours) {
  const SchemeRow& row = GetParam();
  TestDocument doc(NumberedLines(30));
  doc.header().colourScheme = row.scheme;
  // The header's own colours are set for every scheme, so the rows other than 1 also show that
  // those schemes pass them over.
  doc.header().ownTextColour = kOwnText;
  doc.header().ownEmphasis1Colour = kOwnEmphasis1;
  doc.header().ownEmphasis2Colour = kOwnEmphasis2;
  doc.header().ownEmphasis3Colour = kOwnEmphasis3;
  doc.header().ownBarColour = kOwnBar;
  ViewerRig rig(doc);
  rig.Start();
  const ColourSet& colours = rig.run().colours;
  EXPECT_EQ(colours.text, row.text);
  EXPECT_EQ(colours.emphasis1, row.emphasis1);
  EXPECT_EQ(colours.emphasis2, row.emphasis2);
  EXPECT_EQ(colours.emphasis3, row.emphasis3);
  EXPECT_EQ(colours.bar, row.bar);
  // The checks above read the run's state; these two cells show that the colours also reach the
  // screen.
  EXPECT_EQ(rig.pc.AttrAt(1, 2), row.text) << "the first text row";
  EXPECT_EQ(rig.pc.AttrAt(40, 1), row.bar) << "the title row";
}

// Schemes 0 to 18 have a row each, and 19 and 255 take the nearest and the farthest number beyond
// them. The scheme number ends the test's name, so no number may appear twice.
INSTANTIATE_TEST_SUITE_P(
    AllNineteen, ColourSchemeTable,
    testing::Values(SchemeRow{0, 0x07, 0x0E, 0x0A, 0x0F, 0x70},
                    SchemeRow{1, kOwnText, kOwnEmphasis1, kOwnEmphasis2, kOwnEmphasis3, kOwnBar},
                    SchemeRow{2, 0x07, 0x0C, 0x0E, 0x0A, 0x40}, SchemeRow{3, 0x07, 0x0E, 0x0F, 0x03, 0x80},
                    SchemeRow{4, 0x07, 0x0F, 0x0E, 0x03, 0x1E}, SchemeRow{5, 0x0F, 0x0E, 0x0B, 0x0A, 0x4F},
                    SchemeRow{6, 0x02, 0x03, 0x0E, 0x0F, 0x80}, SchemeRow{7, 0x0E, 0x0F, 0x0A, 0x0B, 0x1F},
                    SchemeRow{8, 0x03, 0x0F, 0x0E, 0x04, 0x90}, SchemeRow{9, 0x03, 0x0F, 0x02, 0x04, 0x30},
                    SchemeRow{10, 0x1F, 0x1E, 0x1A, 0x1C, 0x90}, SchemeRow{11, 0x1F, 0x1E, 0x1A, 0x13, 0x70},
                    SchemeRow{12, 0x1F, 0x1E, 0x1A, 0x1B, 0x30}, SchemeRow{13, 0x1E, 0x1F, 0x1B, 0x17, 0x70},
                    SchemeRow{14, 0x1A, 0x1F, 0x1E, 0x1B, 0x90}, SchemeRow{15, 0x9F, 0x9E, 0x9A, 0x9B, 0x70},
                    SchemeRow{16, 0x5E, 0x5F, 0x5A, 0x5B, 0x40}, SchemeRow{17, 0x8F, 0x8E, 0x8A, 0x8B, 0x70},
                    SchemeRow{18, 0xF0, 0xF1, 0xF4, 0xF2, 0x70},
                    // Above 18: scheme 18.
                    SchemeRow{19, 0xF0, 0xF1, 0xF4, 0xF2, 0x70}, SchemeRow{255, 0xF0, 0xF1, 0xF4, 0xF2, 0x70}),
    [](const testing::TestParamInfo<SchemeRow>& info) { return "Scheme" + std::to_string(info.param.scheme); });

}  // namespace
