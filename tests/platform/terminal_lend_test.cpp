// The terminal session on a pseudo-terminal: lending it to a program gives
// the terminal its own modes and screen and the keyboard's signals to the
// program; taking it back restores the viewer's; the console's bell reaches
// the terminal as a bell, not as a cell.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/terminal/session_handover.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/terminal_session.h"
#include "tests/support/test_pc.h"

namespace {

// A pseudo-terminal of 80 by 25 in the modes a shell leaves: canonical, echo.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ioctl(slave_, TIOCSWINSZ, &size);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  int slave() const { return slave_; }
  bool ok() const { return master_ >= 0 && slave_ >= 0; }

  // What the terminal received since the last call.
  std::string Received() {
    std::string bytes;
    char buffer[4096];
    pollfd in{master_, POLLIN, 0};
    while (poll(&in, 1, 50) > 0 && (in.revents & POLLIN)) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  int master_ = -1;  // the terminal's side
  int slave_ = -1;   // the program's side
};

void (*HandlerOf(int number))(int) {
  struct sigaction action {};
  sigaction(number, nullptr, &action);
  return action.sa_handler;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TerminalLend : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok());
    ASSERT_EQ(tcgetattr(pty_.slave(), &shellModes_), 0);
    std::string error;
    ASSERT_TRUE(session_.Open(settings_, error)) << error;
    presenter_.Attach(t_.pc);
    presenter_.Present();
    pty_.Received();
  }
  void TearDown() override { session_.Close(); }

  Pty pty_;
  termios shellModes_{};  // as the terminal was before the session took it
  TerminalSettings settings_;
  TerminalSession session_{pty_.slave(), pty_.slave()};
  TerminalPresenter presenter_{session_, WriterOptionsOf(settings_)};
  TestPc t_;
};

TEST_F(TerminalLend, GivesTheTerminalItsOwnModesAndTheProgramTheKeyboardSignals) {
  SessionHandover handover(session_, presenter_);
  EXPECT_EQ(handover.Terminal(), pty_.slave());
  handover.GiveBack();
  termios lent{};
  tcgetattr(pty_.slave(), &lent);
  EXPECT_EQ(lent.c_lflag, shellModes_.c_lflag);  // canonical mode, echo, signals as before
  EXPECT_EQ(lent.c_iflag, shellModes_.c_iflag);
  EXPECT_EQ(lent.c_oflag, shellModes_.c_oflag);
  std::string bytes = pty_.Received();
  EXPECT_TRUE(Contains(bytes, "\x1b[0m")) << "colours reset";
  EXPECT_TRUE(Contains(bytes, "\x1b[?25h")) << "cursor shown";
  EXPECT_TRUE(Contains(bytes, "\x1b[?1049l")) << "main screen";
  EXPECT_EQ(HandlerOf(SIGINT), SIG_IGN);
  EXPECT_EQ(HandlerOf(SIGQUIT), SIG_IGN);
  EXPECT_EQ(HandlerOf(SIGTSTP), SIG_DFL);
  EXPECT_EQ(HandlerOf(SIGCONT), SIG_DFL);

  handover.TakeAgain();
  termios taken{};
  tcgetattr(pty_.slave(), &taken);
  EXPECT_EQ(taken.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_TRUE(Contains(pty_.Received(), "\x1b[?1049h"));
  for (int number : {SIGINT, SIGQUIT, SIGTSTP, SIGCONT}) {
    EXPECT_NE(HandlerOf(number), SIG_IGN) << number;
    EXPECT_NE(HandlerOf(number), SIG_DFL) << number;
  }
}

TEST_F(TerminalLend, TheNextFrameAfterTheProgramRepaintsEverything) {
  t_.machine().console.GotoXY(1, 1);
  t_.machine().console.Write("page text");
  presenter_.Present();
  pty_.Received();
  SessionHandover handover(session_, presenter_);
  handover.GiveBack();
  handover.TakeAgain();
  pty_.Received();
  presenter_.Present();
  std::string bytes = pty_.Received();
  // Nothing changed on the PC, and yet everything is sent again.
  EXPECT_TRUE(Contains(bytes, "\x1b[2J")) << bytes;
  EXPECT_TRUE(Contains(bytes, "page text")) << bytes;
  presenter_.Present();
  EXPECT_FALSE(Contains(pty_.Received(), "page text"));
}

TEST_F(TerminalLend, ConsoleBellRingsTheTerminalBellAndLeavesNoCell) {
  ConsoleRuntime& console = t_.machine().console;
  console.GotoXY(1, 1);
  console.Write("x\x07y");
  presenter_.Present();
  std::string bytes = pty_.Received();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 1) << bytes;
  EXPECT_FALSE(Contains(bytes, "\xE2\x80\xA2")) << "the glyph of character 7 is not drawn";
  EXPECT_EQ(t_.RowTrimmed(1).substr(0, 2), "xy");
  // Rung once: the next frame has no bell.
  presenter_.Present();
  bytes = pty_.Received();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 0);
  // Each BEL rings, a long burst only a few times.
  console.Write("\x07\x07");
  presenter_.Present();
  bytes = pty_.Received();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 2);
  console.Write(std::string(50, '\x07'));
  presenter_.Present();
  bytes = pty_.Received();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), static_cast<long>(kMaxBellsPerFrame));
}

}  // namespace
