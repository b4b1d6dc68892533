// The info box over the page: its frame and centred lines, and the screen
// exactly as it was afterwards (every cell, every attribute, the cursor).

#include <gtest/gtest.h>

#include <string>

#include "tests/support/menu_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// Every cell of the box has this one attribute on a colour screen: the blank margin, the frame and
// the text.
constexpr std::uint8_t kBox = 0x1F;  // white on blue

// Fills the header's info lines, which count from 1: lines[0] goes into infoLine[1] and slot 0 is
// left alone. An empty list gives a count of 0. The tests call it before they build the rig on the
// document.
void SetInfo(TestDocument& doc, const std::vector<std::string>& lines) {
  doc.header().infoCount = static_cast<std::uint8_t>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) doc.header().infoLine[i + 1] = PString<58>(lines[i]);
}

// A page with colour and a cut mark in it, the status rows and a visible cursor.
ScreenShot PrepareBusyScreen(ViewerRig& rig) {
  // The offset is set straight in the view, so the status rows and the page are drawn by hand
  // afterwards. The cursor ends at column 15, row 12, inside the area the box covers, so a restore
  // that forgot it would show.
  rig.MoveTo(40);
  rig.view().hOffset = 2;
  rig.viewer.display().DrawStatusLines();
  rig.viewer.display().DrawPage();
  rig.viewer.context().windows.MoveCursor(15, 12);
  rig.viewer.context().windows.CursorOn();
  return Shot(rig);
}

TEST(InfoBox, FrameAndCentredLines) {
  std::vector<std::string> lines = NumberedLines(100);
  // The literal is split after \x06 because the E would otherwise be read as another hex digit.
  lines[40] = "\x06" "Emphasised line under the box\x05";
  TestDocument doc(lines);
  const std::string line58(58, 'x');
  SetInfo(doc, {"Hello", "", line58});
  ViewerRig rig(doc);
  rig.Start();
  rig.Press().Type("i");
  // The script ends after "i", so the throw comes while the box waits for a key and leaves it on
  // the screen to be looked at.
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);

  // Index 7 is column 8: a blank, the corner in column 9, 61 inner cells in columns 10 to 70, the
  // corner in column 71 and a blank in column 72.
  EXPECT_EQ(rig.pc.RowText(6).substr(7, 65), " \xDA" + std::string(61, '\xC4') + "\xBF ");
  EXPECT_EQ(rig.pc.RowText(20).substr(7, 65), " \xC0" + std::string(61, '\xC4') + "\xD9 ");
  EXPECT_EQ(rig.pc.RowText(7).substr(7, 65), " \xB3" + std::string(61, ' ') + "\xB3 ");
  EXPECT_EQ(Cells(rig, 38, 8, 5), "Hello");                               // 10 + (61 - 5) div 2
  EXPECT_EQ(rig.pc.RowText(9).substr(7, 65), " \xB3" + std::string(61, ' ') + "\xB3 ");  // the empty line
  // (61 - 58) div 2 = 1, so the odd cell left over falls on the right.
  EXPECT_EQ(Cells(rig, 10, 10, 60), " " + line58 + " ");                  // 58 characters from column 11
  for (std::uint8_t row = 6; row <= 20; ++row) EXPECT_TRUE(AllAttrs(rig, 8, row, 65, kBox)) << int(row);
  EXPECT_EQ(rig.Row(5), "Line 4");
  EXPECT_EQ(rig.pc.CharAt(7, 10), ' ');
  EXPECT_EQ(rig.pc.AttrAt(7, 10), rig.run().colours.text) << "the page beside the box";
}

struct InfoCase {
  const char* name;
  std::vector<std::string> info;  // the document's info lines
  PcConfig config;
};

class InfoBoxes : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoBoxes, TheScreenComesBackExactly) {
  const InfoCase& c = GetParam();
  std::vector<std::string> lines = NumberedLines(100);
  for (int i = 35; i < 65; ++i) lines[i] = "\x06" "Emphasis\x05 and " + std::string(90, 'w') + " line " + std::to_string(i);
  TestDocument doc(lines);
  SetInfo(doc, c.info);
  ViewerRig rig(doc, c.config);
  rig.Start();
  const ScreenShot before = PrepareBusyScreen(rig);
  rig.Press().Type("I").Extended(scan::Down);  // Down only closes the box
  ASSERT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.view().topLine, 40);
  const ScreenShot after = Shot(rig);
  for (std::size_t row = 0; row < before.rows.size(); ++row) {
    EXPECT_EQ(after.rows[row], before.rows[row]) << "row " << row + 1;
    EXPECT_EQ(after.attrs[row], before.attrs[row]) << "row " << row + 1;
  }
  EXPECT_EQ(after.cursorVisible, before.cursorVisible);
  EXPECT_EQ(after.cursorColumn, before.cursorColumn);
  EXPECT_EQ(after.cursorRow, before.cursorRow);
  // The box's window has been taken off the stack too, not just painted over.
  EXPECT_EQ(rig.viewer.context().windows.depth(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, InfoBoxes,
    ::testing::Values(InfoCase{"TenLines", {"1", "2", "3", "4", "5", "6", "7", "8", "9", std::string(58, 'z')}, {}},
                      InfoCase{"NoLines", {}, {}},
                      InfoCase{"Monochrome", {"Mono"}, {.adapter = AdapterModel::Mda, .initialMode = 7}},
                      InfoCase{"FiftyRows", {"Tall"}, {.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = 50}},
                      InfoCase{"Cga", {"Snow"}, {.adapter = AdapterModel::Cga, .initialMode = 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InfoBox, MonochromeColours) {
  TestDocument doc(NumberedLines(100));
  SetInfo(doc, {"Mono"});
  ViewerRig rig(doc, {.adapter = AdapterModel::Mda, .initialMode = 7});
  rig.Start();
  rig.Press().Type("i");
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_TRUE(AllAttrs(rig, 8, 8, 65, 0x07));
}

// The box keeps rows 6 to 20 on 50 rows as well, and the page goes on right below it in row 21.
TEST(InfoBox, FixedPlaceOnATallScreen) {
  TestDocument doc(NumberedLines(100));
  SetInfo(doc, {"Tall"});
  ViewerRig rig(doc, {.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = 50});
  rig.Start();
  rig.Press().Type("i");
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_EQ(rig.pc.CharAt(9, 6), 0xDA);
  EXPECT_EQ(rig.pc.CharAt(9, 20), 0xC0);
  EXPECT_EQ(Cells(rig, 38, 8, 4), "Tall");
  EXPECT_EQ(rig.Row(21), "Line 20");
}

TEST(InfoBox, NoRoomForTheSavedAreaEndsTheProgram) {
  TestDocument doc(NumberedLines(100));
  // 65 x 15 x 2 = 1950 bytes, more than the whole heap of 1024.
  ViewerRig rig(doc, {.heapBytes = 1024});  // the box needs 65 x 15 cells of two bytes
  rig.Start();
  // The "x" would close a box that did open, so HandleKeys would not run out of keys there.
  rig.Press().Type("i").Type("x");
  EXPECT_EXIT_CODE(203, rig.HandleKeys());
}

}  // namespace
