// The built manualview in a real terminal (tmux): F finds a word and
// highlights it, R finds the next place, q quits and gives the terminal back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/built_tree.h"
#include "tests/support/tmux_pane.h"

namespace {

constexpr int kRows = 25;
constexpr int kHitRow = 12;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

class FindInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"manualview"}, NeedsTmux::Yes);
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    buildDir = found.dir.string();
    program = found.dir / "manualview";
  }

  // Row 12 with its colours: the word must stand out from the cells around it.
  void ExpectHighlighted(const std::string& word) const {
    const std::string row = ScreenRow(pane.ScreenWithColours(), kHitRow);
    const std::size_t at = Lower(row).find(word);
    ASSERT_NE(at, std::string::npos) << row;
    // A colour change right before the word (an SGR sequence ends with "m")
    // and right after it.
    EXPECT_TRUE(at > 0 && row[at - 1] == 'm' && row.rfind("\x1b[", at) != std::string::npos) << row;
    EXPECT_EQ(row.substr(at + word.size(), 2), "\x1b[") << row;
  }

  TmuxPane pane{80, kRows};
  std::string buildDir;           // the build tree
  std::filesystem::path program;  // manualview in it
};

TEST_F(FindInTmux, FindsAWordRepeatsTheFindAndQuits) {
  const std::filesystem::path status = pane.directory() / "status";
  pane.Start("cd " + ShellQuote(buildDir) + " && TERM=xterm-256color " + ShellQuote(program.string()) + "; echo $? > " +
             ShellQuote(status.string()) + "; sleep 30");
  std::string screen = pane.WaitFor("<R>epeat", false, std::chrono::seconds(2));
  if (screen.find("<R>epeat") == std::string::npos) {
    // The manual opens on its menu: Enter opens the first entry's section.
    pane.Keys("Enter");
    screen = pane.WaitFor("<R>epeat");
  }
  ASSERT_NE(screen.find("<R>epeat"), std::string::npos) << screen;
  const std::string firstStatus = ScreenRow(screen, kRows);

  pane.Keys("f");
  screen = pane.WaitFor("Text to find:");
  EXPECT_EQ(ScreenRow(screen, kRows).substr(0, 15), " Text to find: ") << screen;
  pane.Keys("bookmark Enter");
  screen = pane.WaitFor("<G>lobal or <L>ocal search? G");
  ASSERT_NE(screen.find("<G>lobal or <L>ocal search? G"), std::string::npos) << screen;
  pane.Keys("Enter");
  // The hit line stands on row 12 and the status row is back with a new position.
  screen = pane.WaitUntil([&](const std::string& s) {
    return ScreenRow(s, kRows) != firstStatus && ScreenRow(s, kRows).starts_with(" L:") &&
           Lower(ScreenRow(s, kHitRow)).find("bookmark") != std::string::npos;
  });
  ASSERT_NE(Lower(ScreenRow(screen, kHitRow)).find("bookmark"), std::string::npos) << screen;
  ExpectHighlighted("bookmark");
  const std::string afterFind = ScreenRow(screen, kRows);
  const std::string hitLine = ScreenRow(screen, kHitRow);

  pane.Keys("r");
  screen = pane.WaitUntil([&](const std::string& s) {
    return ScreenRow(s, kRows).starts_with(" L:") && ScreenRow(s, kRows) != afterFind;
  });
  EXPECT_NE(ScreenRow(screen, kRows), afterFind) << screen;
  EXPECT_NE(Lower(ScreenRow(screen, kHitRow)).find("bookmark"), std::string::npos) << screen;
  EXPECT_NE(ScreenRow(screen, kHitRow), hitLine) << screen;
  ExpectHighlighted("bookmark");

  pane.Keys("q");
  EXPECT_EQ(WaitForFileWord(status), "0") << pane.Screen();
  EXPECT_EQ(pane.Tmux("display -p -t v '#{alternate_on}'"), "0\n");
}

}  // namespace
