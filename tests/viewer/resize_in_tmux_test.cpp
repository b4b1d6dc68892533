// The built indexview in a real terminal resized while something is open
// over the page: the menu, the find prompt, the info box and the help come
// back at the new height, keys still go to them, and the page they leave is
// the page at the new height.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/built_tree.h"
#include "tests/support/tmux_pane.h"

namespace {

// Each test starts a built program in a 50-row pane, opens one thing over the page, shrinks the
// pane to 25 rows and reads the screen back as text. The fixture finds the program, starts it and
// waits for its menu, so a test calls StartOnMenu first. From then on keys and waits alternate,
// because the program draws in its own time and a check made too early would read the previous
// screen.
bool Holds(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

constexpr const char* kMenuPrompt = "Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit";

class ResizeOverPageInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"indexview"}, NeedsTmux::Yes);
    // A skip in SetUp also keeps the test body from running, so no test sees the two paths unset.
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    tree_ = found.dir;
    program_ = found.dir / "indexview";
  }
  // indexview on a 50-row terminal, waiting on its menu; HELP.DOC, when the
  // tree has it, beside it.
  void StartOnMenu() {
    // The sleep keeps the pane's shell alive after the program ends; otherwise the pane would
    // close and its last screen could not be read.
    pane_.Start("cd " + ShellQuote(tree_.string()) + " && TERM=xterm-256color " + ShellQuote(program_.string()) +
                "; sleep 30");
    const std::string screen = pane_.WaitFor(kMenuPrompt);
    // Finding the prompt on row 50 shows that the program took the full height, so the later
    // shrink is a real change.
    ASSERT_TRUE(Holds(ScreenRow(screen, 50), kMenuPrompt)) << screen;
  }
  void ResizeTo25() const { pane_.Tmux("resize-window -t v -x 80 -y 25"); }
  // tmux counts columns and rows from 0, while ScreenRow counts from 1: row 25 reads as 24 here.
  // The output ends in a newline, which the expected value must include.
  std::string Cursor() const { return pane_.Tmux("display -p -t v '#{cursor_x},#{cursor_y}'"); }

  std::filesystem::path tree_;
  std::filesystem::path program_;
  TmuxPane pane_{80, 50};
};

TEST_F(ResizeOverPageInTmux, MenuStaysAndEnterOpensTheHighlightedEntry) {
  StartOnMenu();
  pane_.Keys("Down");  // from "Using this index" to "Issues of 1987"
  ResizeTo25();
  // tmux keeps the old top or bottom rows of a pane that shrinks: only the
  // redrawn menu has both the banner on row 1 and the prompt on row 25.
  const std::string screen = pane_.WaitUntil([](const std::string& s) {
    return Holds(ScreenRow(s, 25), kMenuPrompt) && Holds(ScreenRow(s, 1), "\u2580") && Holds(s, "Issues of 1987");
  });
  ASSERT_TRUE(Holds(ScreenRow(screen, 25), kMenuPrompt)) << screen;
  for (const char* entry : {"Using this index", "Issues of 1987", "Index by author"}) {
    EXPECT_TRUE(Holds(screen, entry)) << entry << "\n" << screen;
  }
  EXPECT_FALSE(Holds(screen, "<R>epeat")) << "the status line over the menu\n" << screen;

  pane_.Keys("Enter");
  const std::string page = pane_.WaitFor("<R>epeat");
  EXPECT_TRUE(Holds(ScreenRow(page, 1), "Issues of 1987")) << page;
  EXPECT_TRUE(Holds(ScreenRow(page, 2), "ARTICLES BY ISSUE: 1987")) << page;
  EXPECT_EQ(ScreenRow(page, 25).substr(0, 3), " L:") << page;
}

TEST_F(ResizeOverPageInTmux, FindPromptKeepsItsTextAndTheFindGoesOn) {
  StartOnMenu();
  pane_.Keys("Enter");
  pane_.WaitFor("<R>epeat");
  pane_.Keys("f");
  pane_.WaitFor("Text to find:");
  pane_.Keys("Okafo");
  pane_.WaitFor("Text to find: Okafo");
  ResizeTo25();
  // The old bottom row alone would pass for row 25: the redrawn screen also
  // has the title row on row 1.
  std::string screen = pane_.WaitUntil([](const std::string& s) {
    return ScreenRow(s, 25).starts_with(" Text to find: Okafo") && Holds(ScreenRow(s, 1), "<M>enu");
  });
  ASSERT_TRUE(ScreenRow(screen, 25).starts_with(" Text to find: Okafo")) << screen;
  // The cursor after the five letters: " Text to find: " takes 15 columns.
  EXPECT_EQ(Cursor(), "20,24\n");

  pane_.Keys("r");
  pane_.Keys("Enter");
  screen = pane_.WaitFor("<G>lobal or <L>ocal search?");
  EXPECT_TRUE(Holds(ScreenRow(screen, 25), "<G>lobal or <L>ocal search?")) << screen;
  pane_.Keys("g");
  screen = pane_.WaitFor(" L:");
  EXPECT_TRUE(Holds(screen, "Sandra Okafor")) << screen;
  EXPECT_EQ(ScreenRow(screen, 25).substr(0, 3), " L:") << screen;
}

TEST_F(ResizeOverPageInTmux, InfoBoxStaysAndClosesOnThePageAtTheNewHeight) {
  StartOnMenu();
  pane_.Keys("Enter");
  pane_.WaitFor("<R>epeat");
  pane_.Keys("i");
  pane_.WaitFor("Press any key to return to the index");
  ResizeTo25();
  // At 50 rows the status row reads " L:   49": only the redraw gives 24.
  std::string screen = pane_.WaitUntil([](const std::string& s) { return ScreenRow(s, 25).starts_with(" L:   24"); });
  ASSERT_TRUE(ScreenRow(screen, 25).starts_with(" L:   24")) << screen;
  EXPECT_TRUE(Holds(screen, "Press any key to return to the index")) << screen;
  EXPECT_TRUE(Holds(screen, "PC CRAFTSMAN - CUMULATIVE INDEX OF ARTICLES")) << screen;

  pane_.Keys("x");
  screen = pane_.WaitFor("Press any key to return to the index", true);
  const std::string closed = ScreenLook(pane_.ScreenWithColours());
  // The same page drawn afresh: a line down and back up.
  pane_.Keys("Down");
  pane_.WaitFor(" L:   25");
  pane_.Keys("Up");
  pane_.WaitFor(" L:   24");
  EXPECT_EQ(closed, ScreenLook(pane_.ScreenWithColours()));
  EXPECT_TRUE(Holds(ScreenRow(screen, 2), "USING THIS INDEX")) << screen;
}

TEST_F(ResizeOverPageInTmux, HelpFillsTheNewHeightAndGivesThePageBack) {
  if (!std::filesystem::exists(tree_ / "HELP.DOC")) GTEST_SKIP() << "no HELP.DOC in the tree";
  StartOnMenu();
  pane_.Keys("Enter");
  pane_.WaitFor("<R>epeat");
  pane_.Keys("h");
  std::string screen = pane_.WaitFor("Press any key");
  ASSERT_TRUE(Holds(ScreenRow(screen, 50), " Press any key ")) << screen;
  ResizeTo25();
  // The old bottom row holds the footer too: wait for the help's own title
  // row above it as well.
  screen = pane_.WaitUntil(
      [](const std::string& s) { return Holds(ScreenRow(s, 25), " Press any key ") && Holds(ScreenRow(s, 1), " Help "); });
  ASSERT_TRUE(Holds(ScreenRow(screen, 25), " Press any key ")) << screen;
  EXPECT_TRUE(Holds(ScreenRow(screen, 1), " Help ")) << screen;
  EXPECT_FALSE(Holds(screen, "<R>epeat")) << "the page over the help\n" << screen;

  pane_.Keys("x");
  screen = pane_.WaitFor("<R>epeat");
  EXPECT_TRUE(Holds(ScreenRow(screen, 2), "USING THIS INDEX")) << screen;
  EXPECT_EQ(ScreenRow(screen, 25).substr(0, 8), " L:   24") << screen;
}

}  // namespace
