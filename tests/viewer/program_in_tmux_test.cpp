// The built indexview in a real terminal (tmux): it shows its first page,
// pages down, quits, and gives the terminal back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One tmux server of its own, so that nothing else on the machine is touched.
class TmuxSession {
 public:
  TmuxSession(const std::string& command, int columns, int rows)
      : socket_("viewer-test-" + std::to_string(getpid()) + "-" + std::to_string(rows)) {
    Tmux("new-session -d -s v -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " + Quoted(command));
  }
  ~TmuxSession() { Tmux("kill-server 2>/dev/null"); }

  std::string Tmux(const std::string& arguments) const {
    return Shell("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>&1");
  }
  std::string Screen() const { return Tmux("capture-pane -p -t v"); }
  void Keys(const std::string& keys) const { Tmux("send-keys -t v " + keys); }

  // Waits until the screen holds text (or the time is up); gives the screen.
  std::string WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string screen;
    do {
      screen = Screen();
      if (screen.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return screen;
  }

 private:
  std::string socket_;
};

std::string Row(const std::string& screen, int row) {
  std::size_t start = 0;
  for (int i = 1; i < row; ++i) {
    start = screen.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  return screen.substr(start, screen.find('\n', start) - start);
}

std::string ReadStatus(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(path);
    std::string status;
    if (in >> status) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "";
}

struct TerminalCase {
  int rows;              // terminal height
  std::string afterPgDn; // the bottom line number of the status row after one PgDn
  bool quitWithEsc;      // Esc and the answer Y (or q where Esc opens the menu); else q alone
};

class ProgramInTmux : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(ProgramInTmux, PagesQuitsAndGivesTheTerminalBack) {
  const char* buildDir = std::getenv("VIEWER_BUILD_DIR");
  if (buildDir == nullptr) GTEST_SKIP() << "VIEWER_BUILD_DIR is not set (ctest sets it)";
  const std::filesystem::path program = std::filesystem::path(buildDir) / "indexview";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";

  const TerminalCase& c = GetParam();
  const std::filesystem::path status =
      std::filesystem::temp_directory_path() / ("viewer-status-" + std::to_string(getpid()) + "-" + std::to_string(c.rows));
  std::filesystem::remove(status);
  // The shell stays after the program so the pane can be looked at.
  const std::string command = "cd " + Quoted(buildDir) + " && TERM=xterm-256color " + Quoted(program.string()) +
                              "; echo $? > " + Quoted(status.string()) + "; sleep 30";
  TmuxSession tmux(command, 80, c.rows);

  std::string screen = tmux.WaitFor("<R>epeat");
  ASSERT_NE(screen.find("<R>epeat"), std::string::npos) << screen;
  EXPECT_EQ(tmux.Tmux("display -p -t v '#{alternate_on}'"), "1\n");
  const std::string firstStatus = Row(screen, c.rows);
  EXPECT_EQ(firstStatus.substr(0, 3), " L:") << firstStatus;
  EXPECT_NE(firstStatus.find("PgUp/Dn,Hm,End, <F>ind, <R>epeat,"), std::string::npos) << firstStatus;
  EXPECT_NE(firstStatus.find("<Q>uit"), std::string::npos) << firstStatus;
  const std::string title = Row(screen, 1);
  EXPECT_EQ(title.substr(title.size() - 6), "<I>nfo") << title;
  const std::string lastTextRow = Row(screen, c.rows - 1), rowAbove = Row(screen, c.rows - 2);
  EXPECT_FALSE(Row(screen, 2).empty()) << screen;

  tmux.Keys("NPage");
  screen = tmux.WaitFor(" L:" + c.afterPgDn);
  EXPECT_EQ(Row(screen, c.rows).substr(0, 8), " L:" + c.afterPgDn) << screen;
  // A page step is one line less than the text area: the old last line is now on row 2.
  EXPECT_EQ(Row(screen, 2), lastTextRow) << screen;
  // Up scrolls one row back: the two last lines of the first page stand on rows 2 and 3.
  tmux.Keys("Up");
  std::string up = std::to_string(std::stoi(c.afterPgDn) - 1);
  up.insert(0, 5 - up.size(), ' ');
  screen = tmux.WaitFor(" L:" + up);
  EXPECT_EQ(Row(screen, c.rows).substr(0, 8), " L:" + up) << screen;
  EXPECT_EQ(Row(screen, 2), rowAbove) << screen;
  EXPECT_EQ(Row(screen, 3), lastTextRow) << screen;

  if (c.quitWithEsc) {
    tmux.Keys("Escape");
    const bool asked = tmux.WaitFor("Quit?", std::chrono::milliseconds(700)).find("Quit?") != std::string::npos;
    tmux.Keys(asked ? "y" : "q");
  } else {
    tmux.Keys("q");
  }
  EXPECT_EQ(ReadStatus(status, std::chrono::seconds(5)), "0") << tmux.Screen();
  EXPECT_EQ(tmux.Tmux("display -p -t v '#{alternate_on}'"), "0\n");
  std::filesystem::remove(status);
}

TEST(ProgramInTmuxArgument, AnInvalidColourNumberIsAnsweredAndEndsWithZero) {
  const char* buildDir = std::getenv("VIEWER_BUILD_DIR");
  if (buildDir == nullptr) GTEST_SKIP() << "VIEWER_BUILD_DIR is not set (ctest sets it)";
  const std::filesystem::path program = std::filesystem::path(buildDir) / "indexview";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string command = "cd " + Quoted(buildDir) + " && TERM=xterm-256color " + Quoted(program.string()) +
                              " 19; echo status=$?; sleep 30";
  TmuxSession tmux(command, 80, 25);
  const std::string screen = tmux.WaitFor("status=");
  EXPECT_NE(screen.find("Valid colours 0..18"), std::string::npos) << screen;
  EXPECT_NE(screen.find("status=0"), std::string::npos) << screen;
  EXPECT_EQ(tmux.Tmux("display -p -t v '#{alternate_on}'"), "0\n");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramInTmux,
                         ::testing::Values(TerminalCase{25, "   45", true}, TerminalCase{50, "   95", false}),
                         [](const auto& info) { return std::to_string(info.param.rows) + "Rows"; });

}  // namespace
