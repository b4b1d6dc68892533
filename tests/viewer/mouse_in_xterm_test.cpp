// The mouse in a real xterm under Xvfb, driven by xdotool: Shift leaves the
// clicks to the terminal's selection, a click moves the menu's bar, a double
// click opens an entry, the wheel (buttons 4 and 5)
// scrolls the page three lines a step, and a click on <Q>uit ends the viewer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/built_tree.h"
#include "tests/support/tmux_pane.h"
#include "tests/support/tmux_server.h"
#include "tests/support/xterm_window.h"

namespace {

namespace fs = std::filesystem;

// Row of the screen dump (1-based).
std::string Row(const std::string& screen, int row) {
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) {
    start = screen.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  return screen.substr(start, screen.find('\n', start) - start);
}

// Row and column (1-based, in characters) where text first stands; 0, 0 when nowhere.
std::pair<int, int> Find(const std::string& screen, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    const std::string line = Row(screen, row);
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    // Columns count characters: UTF-8 continuation bytes take no column.
    int column = 1;
    for (std::size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return {row, column};
  }
  return {0, 0};
}

int BottomLine(const std::string& screen) {
  const std::string status = Row(screen, 25);
  return status.size() > 8 ? std::atoi(status.substr(3, 5).c_str()) : 0;
}

TEST(MouseInXterm, ClickDoubleClickWheelAndQuit) {
  const BuiltTree found = FindBuiltTree({"indexview"});
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  XtermWindow xterm;
  ASSERT_TRUE(xterm.missing().empty()) << xterm.missing();
  const fs::path status = xterm.directory() / "status";
  ASSERT_TRUE(xterm.Start("cd " + ShellQuote(found.dir.string()) + " && TERM=xterm " +
                          ShellQuote((found.dir / "indexview").string()) + "; echo $? > " +
                          ShellQuote(status.string()) + "; sleep 30"))
      << xterm.missing();
  std::string screen = xterm.WaitFor("Select with arrow keys");
  ASSERT_NE(screen.find("Select with arrow keys"), std::string::npos) << screen;

  // With Shift a double click is the terminal's selection, not the viewer's:
  // the bar stays on the first entry, and Down and Enter open the second.
  auto [row, column] = Find(screen, "Issues of 1989");
  ASSERT_NE(row, 0) << screen;
  xterm.ShiftClick(column + 2, row, 2);
  xterm.Key("Down Return");
  screen = xterm.WaitUntil([](const std::string& s) { return Row(s, 1).find("\u00a7-") != std::string::npos; });
  ASSERT_NE(Row(screen, 1).find("Issues of 1987"), std::string::npos) << screen;
  xterm.Key("m");
  screen = xterm.WaitFor("Select with arrow keys");

  // One click puts the bar on "Index by author"; Enter opens it.
  std::tie(row, column) = Find(screen, "Index by author");
  ASSERT_NE(row, 0) << screen;
  xterm.Click(column + 3, row);
  xterm.Key("Return");
  screen = xterm.WaitUntil([](const std::string& s) { return Row(s, 1).find("Index by author") != std::string::npos; });
  ASSERT_NE(Row(screen, 1).find("Index by author"), std::string::npos) << screen;

  // Back to the menu; a double click on "Issues of 1988" opens it.
  xterm.Key("m");
  screen = xterm.WaitFor("Select with arrow keys");
  std::tie(row, column) = Find(screen, "Issues of 1988");
  ASSERT_NE(row, 0) << screen;
  xterm.Click(column + 2, row, 2);
  screen = xterm.WaitUntil([](const std::string& s) { return Row(s, 1).find("Issues of 1988") != std::string::npos; });
  ASSERT_NE(Row(screen, 1).find("Issues of 1988"), std::string::npos) << screen;

  // The wheel: two steps down and one up, three lines each.
  const int before = BottomLine(screen);
  ASSERT_GT(before, 0) << screen;
  xterm.Wheel(5);
  xterm.Wheel(5);
  xterm.Wheel(4);
  screen = xterm.WaitUntil([&](const std::string& s) { return BottomLine(s) == before + 3; });
  EXPECT_EQ(BottomLine(screen), before + 3) << screen;

  // <Q>uit on the status row.
  const auto [quitRow, quitColumn] = Find(screen, "<Q>uit");
  ASSERT_EQ(quitRow, 25) << screen;
  xterm.Click(quitColumn + 1, quitRow);
  EXPECT_EQ(WaitForFileWord(status), "0") << xterm.Screen();
}

}  // namespace
