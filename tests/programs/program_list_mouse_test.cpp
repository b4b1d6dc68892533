// The mouse in the X command's list: a click highlights a program line, a
// second click on it or Enter runs it, one click alone never runs anything,
// and the wheel moves the highlight as the arrow keys do.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/support/viewer_rig.h"

namespace {

constexpr CellAttr kHighlight = 0x30;  // black on cyan

// 40 lines; program lines at 3, 10 and 20 on the first page (lines 1..23 on rows 2..24).
std::vector<std::string> LinesWithPrograms() {
  std::vector<std::string> lines = NumberedLines(40);
  lines[2] = "[X-P:THREE] run three";
  lines[9] = "[X-P:TEN] run ten";
  lines[19] = "[X-P:TWENTY] run twenty";
  return lines;
}

std::uint8_t RowOf(std::uint16_t line) { return static_cast<std::uint8_t>(line + 1); }

// A viewer on the first page of that document, the three programs on the disk.
struct ListRig {
  ListRig() : doc(LinesWithPrograms()), rig(doc) {
    rig.Start();
    for (const char* name : {"C:\\THREE.COM", "C:\\TEN.COM", "C:\\TWENTY.COM"}) rig.pc.dos.AddFile(name, "program");
  }
  bool Highlighted(std::uint8_t row) {
    for (std::uint8_t col = 1; col <= 80; ++col) {
      if (rig.pc.AttrAt(col, row) != kHighlight) return false;
    }
    return true;
  }
  std::vector<std::string> Ran() {
    std::vector<std::string> ran;
    for (const auto& run : rig.pc.programs.runs) {
      std::string path = run.path;
      for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ran.push_back(path);
    }
    return ran;
  }

  TestDocument doc;
  ViewerRig rig;
};

TEST(ProgramListMouse, OneClickHighlightsAndRunsNothing) {
  ListRig list;
  ViewerRig& rig = list.rig;
  // Also a click on the line the list starts on, and clicks on lines that name no program.
  rig.Press().Type("x").Click(30, RowOf(3)).Click(5, RowOf(4)).Click(50, RowOf(10)).Click(1, RowOf(11));
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_TRUE(list.Ran().empty());
  EXPECT_TRUE(list.Highlighted(RowOf(10)));
  EXPECT_FALSE(list.Highlighted(RowOf(3)));
  EXPECT_EQ(rig.pc.AttrAt(1, RowOf(3)), 0x07) << "line 3 drawn again in its own colours";
}

TEST(ProgramListMouse, ASecondClickOnTheClickedLineRunsIt) {
  ListRig list;
  ViewerRig& rig = list.rig;
  rig.Press().Type("x").Click(30, RowOf(20)).Click(70, RowOf(20));
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(list.Ran(), std::vector<std::string>{"/TWENTY.COM"});
  EXPECT_EQ(rig.Row(25).substr(0, 3), " L:");
}

TEST(ProgramListMouse, EnterRunsTheClickedLine) {
  ListRig list;
  ViewerRig& rig = list.rig;
  rig.Press().Type("x").Click(30, RowOf(10)).Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(list.Ran(), std::vector<std::string>{"/TEN.COM"});
}

TEST(ProgramListMouse, AnythingBetweenTwoClicksMakesTheSecondAFirstOne) {
  struct Case {
    const char* name;
    void (*between)(ScriptedKeyboard&);
  };
  const Case cases[] = {
      {"a click on a text line", [](ScriptedKeyboard& k) { k.Click(1, RowOf(5)); }},
      {"a click on the prompt", [](ScriptedKeyboard& k) { k.Click(10, 25); }},
      {"a key that does nothing here", [](ScriptedKeyboard& k) { k.Type("a"); }},
      {"Down and Up", [](ScriptedKeyboard& k) { k.Extended(scan::Down).Extended(scan::Up); }},
  };
  for (const Case& c : cases) {
    ListRig fresh;
    fresh.rig.Press().Type("x").Click(30, RowOf(10));
    c.between(fresh.rig.Press());
    fresh.rig.Press().Click(30, RowOf(10));
    EXPECT_THROW(fresh.rig.HandleKeys(), ScriptExhausted) << c.name;
    EXPECT_TRUE(fresh.Ran().empty()) << c.name;
    EXPECT_TRUE(fresh.Highlighted(RowOf(10))) << c.name;
  }
}

TEST(ProgramListMouse, TheWheelMovesTheHighlightAndWrapsWithinThePage) {
  ListRig list;
  ViewerRig& rig = list.rig;
  rig.Press().Type("x").WheelDown();
  EXPECT_THROW(rig.HandleKeys(), ScriptExhausted);
  EXPECT_TRUE(list.Highlighted(RowOf(10)));
  ListRig up;
  up.rig.Press().Type("x").WheelUp();
  EXPECT_THROW(up.rig.HandleKeys(), ScriptExhausted);
  EXPECT_TRUE(up.Highlighted(RowOf(20))) << "up from the first program line: the last on the page";
  EXPECT_EQ(up.rig.view().topLine, 1) << "the page does not move under the list";
  EXPECT_TRUE(up.Ran().empty());
}

}  // namespace
