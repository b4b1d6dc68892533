// The built indexview in a real terminal (tmux): it opens on its menu, shows
// its first page, pages down, quits, and gives the terminal back; Esc's quit
// prompt in a document without a menu, on the generic viewer.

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

struct TerminalCase {
  const char* name;      // the case
  int rows;              // terminal height
  std::string afterPgDn; // the bottom line number of the status row after one PgDn
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

// The build tree's indexview (ctest names the tree), with tmux to run it in.
class IndexviewInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"indexview"}, NeedsTmux::Yes);
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    buildDir = found.dir.string();
    program = found.dir / "indexview";
  }
  // A viewer of lines "Plain line 1" to "Plain line <lines>", without a menu:
  // the document attached to the generic viewer; empty when docview is not built.
  std::filesystem::path PlainViewer(const std::filesystem::path& directory, int lines) const {
    const std::filesystem::path docview = std::filesystem::path(buildDir) / "docview";
    const std::filesystem::path docbuild = std::filesystem::path(buildDir) / "docbuild" / "docbuild";
    if (!std::filesystem::exists(docview) || !std::filesystem::exists(docbuild)) return {};
    const std::filesystem::path source = directory / "plain.txt";
    const std::filesystem::path viewer = directory / "plainview";
    {
      std::ofstream out(source);
      out << "title: No menu\n---\n";
      for (int i = 1; i <= lines; ++i) out << "Plain line " << i << "\n";
    }
    const int built = std::system((ShellQuote(docbuild.string()) + " " + ShellQuote(source.string()) +
                                   " --attach-to " + ShellQuote(docview.string()) + " -o " + ShellQuote(viewer.string()))
                                      .c_str());
    EXPECT_EQ(built, 0);
    return built == 0 ? viewer : std::filesystem::path();
  }

  std::string buildDir;           // the build tree
  std::filesystem::path program;  // indexview in it
};

class ProgramInTmux : public IndexviewInTmux, public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(ProgramInTmux, PagesQuitsAndGivesTheTerminalBack) {

  const TerminalCase& c = GetParam();
  TmuxPane tmux(80, c.rows);
  const std::filesystem::path status = tmux.directory() / "status";
  // The shell stays after the program so the pane can be looked at.
  tmux.Start("cd " + ShellQuote(buildDir) + " && TERM=xterm-256color " + ShellQuote(program.string()) +
             "; echo $? > " + ShellQuote(status.string()) + "; sleep 30");

  // indexview opens on its menu; C goes to the page at line 1.
  std::string screen = tmux.WaitFor("Select with arrow keys");
  ASSERT_NE(screen.find("Select with arrow keys"), std::string::npos) << screen;
  tmux.Keys("c");
  screen = tmux.WaitFor("<R>epeat");
  ASSERT_NE(screen.find("<R>epeat"), std::string::npos) << screen;
  EXPECT_EQ(tmux.Tmux("display -p -t v '#{alternate_on}'"), "1\n");
  const std::string firstStatus = ScreenRow(screen, c.rows);
  EXPECT_EQ(firstStatus.substr(0, 3), " L:") << firstStatus;
  EXPECT_NE(firstStatus.find("PgUp/Dn,Hm,End, <F>ind, <R>epeat,"), std::string::npos) << firstStatus;
  EXPECT_NE(firstStatus.find("<Q>uit"), std::string::npos) << firstStatus;
  const std::string title = ScreenRow(screen, 1);
  EXPECT_EQ(title.substr(title.size() - 6), "<I>nfo") << title;
  const std::string lastTextRow = ScreenRow(screen, c.rows - 1), rowAbove = ScreenRow(screen, c.rows - 2);
  EXPECT_FALSE(ScreenRow(screen, 2).empty()) << screen;

  tmux.Keys("NPage");
  screen = tmux.WaitFor(" L:" + c.afterPgDn);
  EXPECT_EQ(ScreenRow(screen, c.rows).substr(0, 8), " L:" + c.afterPgDn) << screen;
  // A page step is one line less than the text area: the old last line is now on row 2.
  EXPECT_EQ(ScreenRow(screen, 2), lastTextRow) << screen;
  // Up scrolls one row back: the two last lines of the first page stand on rows 2 and 3.
  tmux.Keys("Up");
  std::string up = std::to_string(std::stoi(c.afterPgDn) - 1);
  up.insert(0, 5 - up.size(), ' ');
  screen = tmux.WaitFor(" L:" + up);
  EXPECT_EQ(ScreenRow(screen, c.rows).substr(0, 8), " L:" + up) << screen;
  EXPECT_EQ(ScreenRow(screen, 2), rowAbove) << screen;
  EXPECT_EQ(ScreenRow(screen, 3), lastTextRow) << screen;

  tmux.Keys("q");
  EXPECT_EQ(WaitForFileWord(status, std::chrono::seconds(5)), "0") << tmux.Screen();
  EXPECT_EQ(tmux.Tmux("display -p -t v '#{alternate_on}'"), "0\n");
}

using ProgramInTmuxArgument = IndexviewInTmux;

TEST_F(ProgramInTmuxArgument, AnInvalidColourNumberIsAnsweredAndEndsWithZero) {
  TmuxPane tmux(80, 25);
  tmux.Start("cd " + ShellQuote(buildDir) + " && TERM=xterm-256color " + ShellQuote(program.string()) +
             " 19; echo status=$?; sleep 30");
  const std::string screen = tmux.WaitFor("status=");
  EXPECT_NE(screen.find("Valid colours 0..18"), std::string::npos) << screen;
  EXPECT_NE(screen.find("status=0"), std::string::npos) << screen;
  EXPECT_EQ(tmux.Tmux("display -p -t v '#{alternate_on}'"), "0\n");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramInTmux,
                         ::testing::Values(TerminalCase{"25Rows", 25, "   45"}, TerminalCase{"50Rows", 50, "   95"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc in a document without a menu: the quit prompt on the status row; N
// stays, Y ends with 0. (indexview and manualview have menus, where Esc opens
// the menu instead.) The document is attached to the generic viewer.
struct EscAnswer {
  const char* name;     // the case
  const char* answer;   // the key given to the prompt (tmux key name)
  bool quits;           // the program ends
};

void PrintTo(const EscAnswer& c, std::ostream* os) { *os << c.name; }

class EscInTmux : public IndexviewInTmux, public ::testing::WithParamInterface<EscAnswer> {};

TEST_P(EscInTmux, AsksToQuitInADocumentWithoutAMenu) {
  const EscAnswer& c = GetParam();
  TmuxPane tmux(80, 25);
  const std::filesystem::path viewer = PlainViewer(tmux.directory(), 60);
  if (viewer.empty()) GTEST_SKIP() << "docview is not built";
  const std::filesystem::path status = tmux.directory() / "status";
  tmux.Start("TERM=xterm-256color " + ShellQuote(viewer.string()) + "; echo $? > " + ShellQuote(status.string()) +
             "; sleep 30");
  std::string screen = tmux.WaitFor("Plain line 23");
  ASSERT_NE(screen.find("Plain line 23"), std::string::npos) << screen;
  const std::string statusRow = ScreenRow(screen, 25);

  tmux.Keys("Escape");
  screen = tmux.WaitFor("Quit? (Y/N) Y");
  ASSERT_EQ(ScreenRow(screen, 25).substr(0, 17), "  Quit? (Y/N) Y  ") << screen;
  tmux.Keys(c.answer);
  if (c.quits) {
    EXPECT_EQ(WaitForFileWord(status, std::chrono::seconds(5)), "0") << tmux.Screen();
    EXPECT_EQ(tmux.Tmux("display -p -t v '#{alternate_on}'"), "0\n");
    return;
  }
  // Staying: the status row comes back and the program still reads keys.
  screen = tmux.WaitFor(statusRow);
  EXPECT_EQ(ScreenRow(screen, 25), statusRow) << screen;
  tmux.Keys("q");
  EXPECT_EQ(WaitForFileWord(status, std::chrono::seconds(5)), "0") << tmux.Screen();
}

// A resized terminal: the screen takes the most of 25, 43 and 50 rows that
// fits, as at the start, and shows the same place; only below 80x25 the
// notice shows, and keys typed meanwhile wait until the screen is seen again.
using ResizeInTmux = IndexviewInTmux;

TEST_F(ResizeInTmux, RowsFollowTheTerminalAndKeysWaitWhileItIsTooSmall) {
  TmuxPane tmux(80, 50);
  const std::filesystem::path viewer = PlainViewer(tmux.directory(), 300);
  if (viewer.empty()) GTEST_SKIP() << "docview is not built";
  tmux.Start("TERM=xterm-256color " + ShellQuote(viewer.string()) + "; sleep 30");
  std::string screen = tmux.WaitFor("Plain line 48");
  ASSERT_EQ(ScreenRow(screen, 50).substr(0, 8), " L:   48") << screen;
  tmux.Keys("Down");
  screen = tmux.WaitFor(" L:   49");
  ASSERT_EQ(ScreenRow(screen, 2), "Plain line 2") << screen;

  struct Size {
    int columns, rows;   // the terminal
    int screenRows;      // the viewer's screen
  };
  for (const Size size : {Size{80, 30, 25}, Size{100, 45, 43}, Size{80, 50, 50}, Size{80, 25, 25}}) {
    tmux.Tmux("resize-window -t v -x " + std::to_string(size.columns) + " -y " + std::to_string(size.rows));
    std::string bottom = std::to_string(size.screenRows - 2 + 1);  // line 2 on row 2, then screenRows - 2 lines
    bottom.insert(0, 5 - bottom.size(), ' ');
    screen = tmux.WaitFor(" L:" + bottom);
    EXPECT_EQ(ScreenRow(screen, size.screenRows).substr(0, 8), " L:" + bottom) << size.rows << " rows\n" << screen;
    EXPECT_EQ(ScreenRow(screen, 2), "Plain line 2") << size.rows << " rows\n" << screen;
    EXPECT_EQ(screen.find("Make the terminal"), std::string::npos) << screen;
  }

  tmux.Tmux("resize-window -t v -x 80 -y 20");
  screen = tmux.WaitFor("Make the terminal");
  ASSERT_NE(screen.find("Make the terminal at least 80 columns wide and 25 rows high."), std::string::npos) << screen;
  tmux.Keys("NPage");
  tmux.Keys("NPage");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tmux.Tmux("resize-window -t v -x 80 -y 25");
  // Both page steps come after the screen is back, from line 2: 2 + 22 + 22.
  screen = tmux.WaitFor("Plain line 46");
  EXPECT_EQ(ScreenRow(screen, 2), "Plain line 46") << screen;
  EXPECT_EQ(ScreenRow(screen, 25).substr(0, 8), " L:   68") << screen;
  tmux.Keys("q");
}

INSTANTIATE_TEST_SUITE_P(Answers, EscInTmux,
                         ::testing::Values(EscAnswer{"YesQuits", "y", true}, EscAnswer{"EnterQuits", "Enter", true},
                                           EscAnswer{"NoStays", "n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
