// The X command's list: which lines are program lines, the highlight that
// wraps within the page, the prompt, and the keys that end the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "tests/support/viewer_rig.h"

namespace {

// Checks the X command's list from two sides: by direct calls on the ProgramList, and by scripted
// keys that go through HandleKeys, where x opens the list. Results are read back from the screen's
// text and cell colours and from the record of programs run. The fixture starts its viewer before
// each test body, so line n of the first page is on row n + 1. When the scripted keys run out the
// next read throws ScriptExhausted, which lets a test stop inside an open list and look at the
// screen.
constexpr CellAttr kHighlight = 0x30;  // black on cyan
constexpr CellAttr kPromptColour = 0x4E;  // yellow on red

// 40 lines; program lines at 3, 10 and 20 (on the first page of 25 rows,
// which shows lines 1..23) and at 30 (off it).
std::vector<std::string> LinesWithPrograms() {
  std::vector<std::string> lines = NumberedLines(40);
  lines[2] = "[X:THREE] run three";
  lines[9] = "[X-P:TEN] run ten";
  lines[19] = "[X:TWENTY a b] run twenty";
  lines[29] = "[X:THIRTY] run thirty";
  return lines;
}

class ProgramListTest : public testing::Test {
 protected:
  ProgramListTest() : doc(LinesWithPrograms()), rig(doc) { rig.Start(); }
  ProgramList& list() { return rig.viewer.programList(); }
  // Row of line n on the first page.
  static std::uint8_t RowOf(std::uint16_t n) { return static_cast<std::uint8_t>(n + 1); }
  // One cell of another colour makes this false, so a false result does not show that the whole
  // row is back in its own colours.
  bool Highlighted(std::uint8_t row) {
    for (std::uint8_t col = 1; col <= 80; ++col) {
      if (rig.pc.AttrAt(col, row) != kHighlight) return false;
    }
    return true;
  }

  // Must stay declared before rig: members are built in this order, and rig is constructed from
  // doc.
  TestDocument doc;
  ViewerRig rig;
};

TEST_F(ProgramListTest, ProgramLinesBeginWithTheTagInCapitals) {
  EXPECT_TRUE(list().IsProgramLine(3));
  EXPECT_TRUE(list().IsProgramLine(30));
  EXPECT_FALSE(list().IsProgramLine(4));
  EXPECT_FALSE(list().IsProgramLine(41)) << "past the end of the document";
  EXPECT_FALSE(list().IsProgramLine(0));
}

TEST(ProgramLineKinds, LowerCaseXEmphasisFirstAndRunLinesAreNotProgramLines) {
  // Line 3 is a picture line whose runs read "[X".
  TestDocument doc({"[x:TOOL] lower case", "\x06[X:TOOL] emphasis first", std::string("\x1B\x07[\x01\x07X\x01", 7),
                    " [X:TOOL] blank first", "[X:TOOL] a program line"});
  ViewerRig rig(doc);
  rig.Start();
  ProgramList& list = rig.viewer.programList();
  for (std::uint16_t line = 1; line <= 4; ++line) EXPECT_FALSE(list.IsProgramLine(line)) << "line " << line;
  EXPECT_TRUE(list.IsProgramLine(5));
}

TEST_F(ProgramListTest, TheFirstStepFromAboveThePageHighlightsTheFirstProgramLine) {
  std::uint16_t line = 0;  // topLine - 1
  list().MoveProgramHighlight(line, ListDirection::kDown);
  EXPECT_EQ(line, 3);
  EXPECT_TRUE(Highlighted(RowOf(3)));
  EXPECT_EQ(rig.Row(RowOf(3)), " run three") << "the highlight keeps what the row shows";
}

TEST_F(ProgramListTest, UpFromTheFirstWrapsToTheLastOnThePageAndDownBack) {
  std::uint16_t line = 0;
  list().MoveProgramHighlight(line, ListDirection::kDown);
  list().MoveProgramHighlight(line, ListDirection::kUp);
  EXPECT_EQ(line, 20) << "line 30 is off the page";
  EXPECT_TRUE(Highlighted(RowOf(20)));
  EXPECT_FALSE(Highlighted(RowOf(3))) << "the highlight left line 3";
  EXPECT_EQ(rig.pc.AttrAt(1, RowOf(3)), 0x07);

  list().MoveProgramHighlight(line, ListDirection::kDown);
  EXPECT_EQ(line, 3) << "down from the last wraps to the first";
  list().MoveProgramHighlight(line, ListDirection::kDown);
  EXPECT_EQ(line, 10);
  EXPECT_TRUE(Highlighted(RowOf(10)));
  EXPECT_FALSE(Highlighted(RowOf(3)));
}

TEST_F(ProgramListTest, StepsWrapAtTheEdgesOfThePage) {
  // A step goes to the next line whatever it holds: neither 23 nor 1 is a program line.
  std::uint16_t line = 23;
  list().StepProgramLine(line, ListDirection::kDown);
  EXPECT_EQ(line, 1);
  list().StepProgramLine(line, ListDirection::kUp);
  EXPECT_EQ(line, 23);
}

TEST_F(ProgramListTest, WithSeveralLinesThePromptShowsAndShiftF5EndsTheListWithoutRunning) {
  constexpr std::uint8_t kShiftF5 = 0x58;  // reads as an extended X
  const std::string statusRow = rig.pc.RowText(25);
  rig.Press().Type("x").Extended(scan::Down).Extended(kShiftF5);
  // A script that ran out inside the list would throw as well, so the throw alone does not settle
  // it; the status row, which an open list covers with its prompt, does.
  EXPECT_THROW(
      {
        // Reading one more key after the list would mean it did not end.
        rig.HandleKeys();
        rig.viewer.mainLoop().HandleKey();
      },
      ScriptExhausted);
  EXPECT_EQ(rig.pc.RowText(25), statusRow) << "the status row is back";
  EXPECT_FALSE(Highlighted(RowOf(10))) << "the page was drawn again";
  EXPECT_EQ(rig.Row(RowOf(10)), " run ten");
  EXPECT_TRUE(rig.pc.programs.runs.empty()) << "nothing ran";
}

TEST_F(ProgramListTest, ThePromptCoversTheStatusRowWhileTheListIsOpen) {
  rig.Press().Type("x");  // no key to end the list: the script ends inside it
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_EQ(rig.pc.RowText(25), std::string(kProgramListPrompt));
  EXPECT_EQ(rig.pc.AttrAt(1, 25), kPromptColour);
  EXPECT_EQ(rig.pc.AttrAt(80, 25), kPromptColour);
  EXPECT_TRUE(Highlighted(RowOf(3)));
}

TEST_F(ProgramListTest, EnterRunsTheHighlightedLinesProgram) {
  rig.pc.dos.AddFile("C:\\TEN.COM", "program");
  rig.Press().Type("x").Extended(scan::Down).Extended(scan::Right).Extended(scan::Left).Enter();
  EXPECT_TRUE(rig.HandleKeys()) << "TEN has -P: no pause";
  ASSERT_EQ(rig.pc.programs.runs.size(), 1u);
  EXPECT_EQ(UpperCasedText(rig.pc.programs.runs[0].path), "/TEN.COM")
      << "the second program line: the first Down, Right then Left";
}

TEST_F(ProgramListTest, EscEndsTheListWithoutRunning) {
  rig.Press().Type("x").Extended(scan::Down).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_TRUE(rig.pc.programs.runs.empty());
  EXPECT_EQ(rig.Row(25).substr(0, 3), " L:");
}

TEST(ProgramListEmpty, APageWithoutProgramLinesDoesNothingVisible) {
  TestDocument doc(NumberedLines(40));
  ViewerRig rig(doc);
  rig.Start();
  std::vector<std::string> before;
  for (std::uint8_t row = 1; row <= 25; ++row) before.push_back(rig.pc.RowText(row));
  // No key follows the x: a list that opened would ask for one and throw, so the plain return
  // shows that none was waited for.
  rig.Press().Type("x");
  EXPECT_TRUE(rig.HandleKeys());
  for (std::uint8_t row = 1; row <= 25; ++row) EXPECT_EQ(rig.pc.RowText(row), before[row - 1]) << "row " << int(row);
}

}  // namespace
