// The mouse in a real terminal (tmux): the viewer switches the pane's mouse
// reporting on (the SGR form) where TERM's entry has a mouse, reads the
// reports written into the pane (clicks on a menu entry and a key hint, the
// wheel on the page), switches reporting off while a program it runs has the
// terminal and on again after, and off when it ends; VIEWER_MOUSE=0 leaves
// the mouse to the terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/built_tree.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

bool Holds(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

// The pane's mouse modes as tmux keeps them: normal tracking (1000) and the SGR form (1006).
std::string MouseFlags(const TmuxPane& pane) {
  return pane.Tmux("display -p -t v '#{mouse_standard_flag}#{mouse_sgr_flag}'");
}

// Writes a mouse report into the pane as a terminal would send it.
void Report(const TmuxPane& pane, const std::string& bytes) {
  std::string hex;
  for (unsigned char c : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, " %02x", c);
    hex += digits;
  }
  pane.Tmux("send-keys -t v -H" + hex);
}
std::string SgrPress(int button, int column, int row) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) + "M";
}
std::string SgrRelease(int column, int row) {
  return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "m";
}
// The old form: ESC [ M and three bytes, each 32 more than its value.
std::string OldPress(int button, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}
void Click(const TmuxPane& pane, int column, int row) { Report(pane, SgrPress(0, column, row) + SgrRelease(column, row)); }

// Row and column (1-based) where text first stands on the screen; 0, 0 when nowhere.
std::pair<int, int> Find(const std::string& screen, const std::string& text) {
  for (int row = 1; row <= 60; ++row) {
    const std::string line = ScreenRow(screen, row);
    if (const std::size_t at = line.find(text); at != std::string::npos) return {row, static_cast<int>(at) + 1};
  }
  return {0, 0};
}

std::string StatusOf(const fs::path& status) { return WaitForFileWord(status); }

TEST(MouseInTmux, ClicksOpenAMenuEntryTheWheelScrollsAndQuitEndsWithReportingOff) {
  const BuiltTree found = FindBuiltTree({"indexview"}, NeedsTmux::Yes);
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  TmuxPane pane;
  const fs::path status = pane.directory() / "status";
  pane.Start("cd " + ShellQuote(found.dir.string()) + " && TERM=xterm-256color " +
             ShellQuote((found.dir / "indexview").string()) + "; echo $? > " + ShellQuote(status.string()) +
             "; sleep 30");
  std::string screen = pane.WaitFor("Select with arrow keys");
  EXPECT_EQ(MouseFlags(pane), "11\n") << "reporting on, in the SGR form";

  // One click moves the bar to the entry, the second opens its section.
  const auto [row, column] = Find(screen, "Issues of 1987");
  ASSERT_NE(row, 0) << screen;
  Click(pane, column + 2, row);
  Click(pane, column + 2, row);
  screen = pane.WaitFor("<R>epeat");
  EXPECT_TRUE(Holds(ScreenRow(screen, 1), "Issues of 1987")) << screen;
  // The status row's last line shown: five cells from column 4.
  const auto bottomLine = [](const std::string& s) { return std::atoi(ScreenRow(s, 25).substr(3, 5).c_str()); };
  const int before = bottomLine(screen);
  ASSERT_GT(before, 0) << screen;

  // Two steps of the wheel down and one up, the last in the old byte form
  // of a terminal without the SGR form: three lines further on.
  Report(pane, SgrPress(65, 40, 12));
  Report(pane, SgrPress(65, 40, 12));
  Report(pane, OldPress(64, 40, 12));
  screen = pane.WaitUntil([&](const std::string& s) { return bottomLine(s) == before + 3; });
  EXPECT_EQ(bottomLine(screen), before + 3) << screen;

  // A click on the status row's <Q>uit ends the viewer, the terminal's mouse back to it.
  const auto [quitRow, quitColumn] = Find(screen, "<Q>uit");
  ASSERT_EQ(quitRow, 25) << screen;
  Click(pane, quitColumn + 1, quitRow);
  EXPECT_EQ(StatusOf(status), "0") << pane.Screen();
  EXPECT_EQ(MouseFlags(pane), "00\n") << "reporting off after the end";
}

TEST(MouseInTmux, ReportingIsOffWhileAProgramRunsAndOnAgainAfter) {
  const BuiltTree found = FindBuiltTree({"docview", "docbuild/docbuild"}, NeedsTmux::Yes);
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  TmuxPane pane;
  const fs::path work = pane.directory();
  {
    std::ofstream script(work / "hold");
    script << "#!/bin/sh\necho HOLDING\nread answer\n";
  }
  fs::permissions(work / "hold", fs::perms::owner_all);
  {
    std::ofstream source(work / "doc.txt");
    source << "title: Programs\n---\n[X-P:hold] Hold the terminal\nSecond line\n";
  }
  const std::string build = ShellQuote((found.dir / "docbuild" / "docbuild").string()) + " " +
                            ShellQuote((work / "doc.txt").string()) + " --attach-to " +
                            ShellQuote((found.dir / "docview").string()) + " -o " + ShellQuote((work / "view").string());
  ASSERT_EQ(std::system(build.c_str()), 0);
  const fs::path status = work / "status";
  pane.Start("cd " + ShellQuote(work.string()) + " && TERM=xterm-256color ./view; echo $? > " +
             ShellQuote(status.string()) + "; sleep 30");
  pane.WaitFor("<Q>uit");
  EXPECT_EQ(MouseFlags(pane), "11\n");
  pane.Keys("x");
  std::string screen = pane.WaitFor("HOLDING");
  ASSERT_TRUE(Holds(screen, "HOLDING")) << screen;
  EXPECT_EQ(MouseFlags(pane), "00\n") << "the program has the terminal's mouse";
  pane.Keys("Enter");
  screen = pane.WaitFor("<Q>uit");
  EXPECT_EQ(MouseFlags(pane), "11\n") << "the viewer's again";
  pane.Keys("q");
  EXPECT_EQ(StatusOf(status), "0");
  EXPECT_EQ(MouseFlags(pane), "00\n");
}

TEST(MouseInTmux, TheWheelMovesTheLinesTheSettingSays) {
  const BuiltTree found = FindBuiltTree({"indexview"}, NeedsTmux::Yes);
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  TmuxPane pane;
  pane.Start("cd " + ShellQuote(found.dir.string()) + " && TERM=xterm-256color VIEWER_MOUSE_LINES=7 " +
             ShellQuote((found.dir / "indexview").string()) + "; sleep 30");
  pane.WaitFor("Select with arrow keys");
  pane.Keys("Enter");
  std::string screen = pane.WaitFor("<R>epeat");
  const auto bottomLine = [](const std::string& s) { return std::atoi(ScreenRow(s, 25).substr(3, 5).c_str()); };
  const int before = bottomLine(screen);
  ASSERT_GT(before, 0) << screen;
  Report(pane, SgrPress(65, 40, 12));
  screen = pane.WaitUntil([&](const std::string& s) { return bottomLine(s) == before + 7; });
  EXPECT_EQ(bottomLine(screen), before + 7) << screen;
  pane.Keys("q");
}

TEST(MouseInTmux, SwitchedOffOrWithoutAMouseInTheEntryTheTerminalKeepsIt) {
  const BuiltTree found = FindBuiltTree({"indexview"}, NeedsTmux::Yes);
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  for (const char* environment : {"TERM=xterm-256color VIEWER_MOUSE=0", "TERM=vt220"}) {
    TmuxPane pane;
    const fs::path status = pane.directory() / "status";
    pane.Start("cd " + ShellQuote(found.dir.string()) + " && " + environment + " " +
               ShellQuote((found.dir / "indexview").string()) + "; echo $? > " + ShellQuote(status.string()) +
               "; sleep 30");
    pane.WaitFor("Select with arrow keys");
    EXPECT_EQ(MouseFlags(pane), "00\n") << environment;
    pane.Keys("q");
    EXPECT_EQ(StatusOf(status), "0") << environment;
  }
}

}  // namespace
