// The built indexview in a real terminal (tmux): it starts on its menu,
// Enter opens a section, H shows HELP.DOC, I the info box (and the page is
// the same afterwards), M the menu again, and q quits with the terminal
// given back.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/built_tree.h"
#include "tests/support/tmux_pane.h"

namespace {

using namespace std::chrono_literals;

bool Holds(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

TEST(MenusInTmux, MenuSectionHelpInfoAndQuit) {
  const BuiltTree found = FindBuiltTree({"indexview", "HELP.DOC"}, NeedsTmux::Yes);
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  const std::string tree = found.dir.string();
  const std::filesystem::path program = found.dir / "indexview";

  TmuxPane pane;
  const std::filesystem::path status = pane.directory() / "status";
  pane.Start("cd " + ShellQuote(tree) + " && TERM=xterm-256color " + ShellQuote(program.string()) + "; echo $? > " +
             ShellQuote(status.string()) + "; sleep 30");

  // The menu first: banner headings, the eight entries, the prompt.
  std::string screen = pane.WaitFor("Select with arrow keys");
  ASSERT_TRUE(Holds(screen, "Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit")) << screen;
  EXPECT_TRUE(Holds(screen, "PC CRAFTSMAN")) << screen;
  EXPECT_TRUE(Holds(screen, "Cumulative Index of Articles")) << screen;
  for (const char* entry : {"Using this index", "Issues of 1987", "Issues of 1991", "Index by subject",
                            "Index by author"}) {
    EXPECT_TRUE(Holds(screen, entry)) << entry << "\n" << screen;
  }
  EXPECT_EQ(pane.Tmux("display -p -t v '#{alternate_on}'"), "1\n");

  // Enter on the first entry: its section from line 2 on the first text row.
  pane.Keys("Enter");
  screen = pane.WaitFor("<R>epeat");
  EXPECT_TRUE(Holds(ScreenRow(screen, 2), "USING THIS INDEX")) << screen;
  EXPECT_EQ(ScreenRow(screen, 25).substr(0, 8), " L:   24") << screen;
  EXPECT_TRUE(Holds(ScreenRow(screen, 1), "Using this index")) << screen;
  const std::string page = ScreenLook(pane.ScreenWithColours());

  // H: the help over the whole screen until a key.
  pane.Keys("h");
  screen = pane.WaitFor("Press any key");
  EXPECT_TRUE(Holds(ScreenRow(screen, 1), " Help ")) << screen;
  EXPECT_TRUE(Holds(screen, "F1")) << screen;
  EXPECT_FALSE(Holds(screen, "<R>epeat")) << screen;
  pane.Keys("x");
  screen = pane.WaitFor("<R>epeat");
  EXPECT_TRUE(Holds(ScreenRow(screen, 2), "USING THIS INDEX")) << screen;

  // I: the info box over the page; after a key the page is as it was, colours and all.
  pane.Keys("i");
  screen = pane.WaitFor("CUMULATIVE INDEX OF ARTICLES");
  EXPECT_TRUE(Holds(screen, "PC CRAFTSMAN - CUMULATIVE INDEX OF ARTICLES")) << screen;
  EXPECT_TRUE(Holds(ScreenRow(screen, 25), "<Q>uit")) << "the status row stays: " << screen;
  pane.Keys("x");
  pane.WaitFor("CUMULATIVE INDEX OF ARTICLES", /*gone=*/true);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(ScreenLook(pane.ScreenWithColours()), page);

  // M: the menu again, then the second entry.
  pane.Keys("m");
  pane.WaitFor("Select with arrow keys");
  pane.Keys("Down");
  pane.Keys("Enter");
  screen = pane.WaitFor("<R>epeat");
  EXPECT_TRUE(Holds(ScreenRow(screen, 1), "Issues of 1987")) << screen;

  pane.Keys("q");
  std::string code;
  for (auto end = std::chrono::steady_clock::now() + 5s; code.empty() && std::chrono::steady_clock::now() < end;) {
    std::ifstream in(status);
    if (!(in >> code)) std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(code, "0") << pane.Screen();
  EXPECT_EQ(pane.Tmux("display -p -t v '#{alternate_on}'"), "0\n");
}

}  // namespace
