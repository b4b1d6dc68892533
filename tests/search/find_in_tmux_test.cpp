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

#include "tests/support/tmux_server.h"

namespace {

constexpr int kRows = 25;
constexpr int kHitRow = 12;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Row(const std::string& screen, int row) {
  std::size_t start = 0;
  for (int i = 1; i < row; ++i) {
    start = screen.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  return screen.substr(start, screen.find('\n', start) - start);
}

class FindInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tree = std::getenv("VIEWER_BUILD_DIR");
    if (tree == nullptr) GTEST_SKIP() << "VIEWER_BUILD_DIR is not set (ctest sets it)";
    buildDir = tree;
    program = std::filesystem::path(buildDir) / "manualview";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
    if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  }

  std::string Tmux(const std::string& arguments) const { return server.Run(arguments + " 2>&1"); }
  std::string Screen() const { return Tmux("capture-pane -p -t v"); }
  void Keys(const std::string& keys) const { Tmux("send-keys -t v " + keys); }
  // Waits until test(screen) holds or the time is up; gives the last screen.
  template <typename Test>
  std::string WaitUntil(Test test, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string screen;
    do {
      screen = Screen();
      if (test(screen)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return screen;
  }
  std::string WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
    return WaitUntil([&](const std::string& s) { return s.find(text) != std::string::npos; }, limit);
  }
  std::string ReadStatus(const std::filesystem::path& path) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      std::ifstream in(path);
      std::string status;
      if (in >> status) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
  }
  // Row 12 with its colours: the word must stand out from the cells around it.
  void ExpectHighlighted(const std::string& word) const {
    const std::string row = Row(Tmux("capture-pane -p -e -t v"), kHitRow);
    const std::size_t at = Lower(row).find(word);
    ASSERT_NE(at, std::string::npos) << row;
    // A colour change right before the word (an SGR sequence ends with "m")
    // and right after it.
    EXPECT_TRUE(at > 0 && row[at - 1] == 'm' && row.rfind("\x1b[", at) != std::string::npos) << row;
    EXPECT_EQ(row.substr(at + word.size(), 2), "\x1b[") << row;
  }

  TmuxServer server;
  std::string buildDir;           // the build tree
  std::filesystem::path program;  // manualview in it
};

TEST_F(FindInTmux, FindsAWordRepeatsTheFindAndQuits) {
  const std::filesystem::path status = std::filesystem::path(server.directory()) / "status";
  Tmux("new-session -d -s v -x 80 -y " + std::to_string(kRows) + " " +
       ShellQuote("cd " + ShellQuote(buildDir) + " && TERM=xterm-256color " + ShellQuote(program.string()) +
                  "; echo $? > " + ShellQuote(status.string()) + "; sleep 30"));
  std::string screen = WaitFor("<R>epeat", std::chrono::seconds(2));
  if (screen.find("<R>epeat") == std::string::npos) {
    // The manual opens on its menu: Enter opens the first entry's section.
    Keys("Enter");
    screen = WaitFor("<R>epeat");
  }
  ASSERT_NE(screen.find("<R>epeat"), std::string::npos) << screen;
  const std::string firstStatus = Row(screen, kRows);

  Keys("f");
  screen = WaitFor("Text to find:");
  EXPECT_EQ(Row(screen, kRows).substr(0, 15), " Text to find: ") << screen;
  Keys("bookmark Enter");
  screen = WaitFor("<G>lobal or <L>ocal search? G");
  ASSERT_NE(screen.find("<G>lobal or <L>ocal search? G"), std::string::npos) << screen;
  Keys("Enter");
  // The hit line stands on row 12 and the status row is back with a new position.
  screen = WaitUntil([&](const std::string& s) {
    return Row(s, kRows) != firstStatus && Row(s, kRows).starts_with(" L:") &&
           Lower(Row(s, kHitRow)).find("bookmark") != std::string::npos;
  });
  ASSERT_NE(Lower(Row(screen, kHitRow)).find("bookmark"), std::string::npos) << screen;
  ExpectHighlighted("bookmark");
  const std::string afterFind = Row(screen, kRows);
  const std::string hitLine = Row(screen, kHitRow);

  Keys("r");
  screen = WaitUntil([&](const std::string& s) {
    return Row(s, kRows).starts_with(" L:") && Row(s, kRows) != afterFind;
  });
  EXPECT_NE(Row(screen, kRows), afterFind) << screen;
  EXPECT_NE(Lower(Row(screen, kHitRow)).find("bookmark"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, kHitRow), hitLine) << screen;
  ExpectHighlighted("bookmark");

  Keys("q");
  EXPECT_EQ(ReadStatus(status), "0") << Screen();
  EXPECT_EQ(Tmux("display -p -t v '#{alternate_on}'"), "0\n");
}

}  // namespace
