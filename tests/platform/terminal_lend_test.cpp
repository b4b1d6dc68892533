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
  // Bytes typed on the terminal's keyboard.
  void Type(const std::string& keys) {
    ssize_t ignored = write(master_, keys.data(), keys.size());
    (void)ignored;
  }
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
  // The program's output stays to be read: the viewer's screen comes with
  // its next whole frame. What the program may have switched on is off again.
  bytes = pty_.Received();
  EXPECT_FALSE(Contains(bytes, "\x1b[?1049h")) << bytes;
  for (const char* off : {"\x1b[?1000l", "\x1b[?1002l", "\x1b[?1003l", "\x1b[?1006l", "\x1b[?2004l", "\x1b[?1l",
                          "\x1b>", "\x1b[?7h", "\x1b[?1049l", "\x1b[r", "\x1b[?25l"}) {
    EXPECT_TRUE(Contains(bytes, off)) << "mode put back: " << off + 1;
  }
  for (int number : {SIGINT, SIGQUIT, SIGTSTP, SIGCONT}) {
    EXPECT_NE(HandlerOf(number), SIG_IGN) << number;
    EXPECT_NE(HandlerOf(number), SIG_DFL) << number;
  }
}

// Before the program the main screen shows what the PC's screen holds (the
// "Executing" line), the cursor where the PC has it.
TEST_F(TerminalLend, TheMainScreenShowsThePcsScreenBeforeTheProgram) {
  ConsoleRuntime& console = t_.machine().console;
  console.ClrScr();
  console.WriteLine("Executing TOOL");
  SessionHandover handover(session_, presenter_);
  handover.GiveBack();
  const std::string bytes = pty_.Received();
  const std::size_t leave = bytes.find("\x1b[?1049l"), clear = bytes.rfind("\x1b[2J"),
                    text = bytes.find("Executing TOOL"), cursor = bytes.rfind("\x1b[2;1H");
  ASSERT_NE(text, std::string::npos) << bytes;
  EXPECT_LT(leave, clear) << "cleared on the main screen";
  EXPECT_LT(clear, text);
  EXPECT_LT(text, cursor) << "the cursor at the start of row 2";
  EXPECT_EQ(cursor, bytes.size() - 6) << bytes;
  handover.TakeAgain();
}

// After the program its output stays on the main screen while the PC
// writes some rows only (the pause line), drawn over it with nothing
// cleared; the first frame the PC has drawn whole is the viewer's own
// screen again, repainted.
TEST_F(TerminalLend, TheProgramsOutputStaysUntilThePcDrawsEveryRowAgain) {
  ConsoleRuntime& console = t_.machine().console;
  console.GotoXY(1, 1);
  console.Write("page text");
  presenter_.Present();
  pty_.Received();
  SessionHandover handover(session_, presenter_);
  handover.GiveBack();
  handover.TakeAgain();
  pty_.Received();
  presenter_.Present();
  std::string bytes = pty_.Received();
  EXPECT_FALSE(Contains(bytes, "\x1b[2J")) << bytes;
  EXPECT_FALSE(Contains(bytes, "page text")) << bytes;

  console.GotoXY(10, 25);
  console.Write("pause line");
  presenter_.Present();
  bytes = pty_.Received();
  EXPECT_TRUE(Contains(bytes, "pause line")) << bytes;
  EXPECT_TRUE(Contains(bytes, "\x1b[25H")) << "on the last row: " << bytes;
  EXPECT_FALSE(Contains(bytes, "\x1b[2J")) << bytes;
  EXPECT_FALSE(Contains(bytes, "\x1b[?1049h")) << bytes;

  console.ClrScr();
  console.Write("page text");
  presenter_.Present();
  bytes = pty_.Received();
  const std::size_t own = bytes.find("\x1b[?1049h"), clear = bytes.find("\x1b[2J"), text = bytes.find("page text");
  ASSERT_NE(own, std::string::npos) << bytes;
  EXPECT_LT(own, clear);
  EXPECT_LT(clear, text) << bytes;
  presenter_.Present();
  EXPECT_FALSE(Contains(pty_.Received(), "page text"));
}

// A program that leaves the terminal non-blocking (which the shell shares)
// finds it blocking again when the viewer takes it back, and on the way out.
TEST_F(TerminalLend, NonBlockingIsPutBackOnTakeBackAndOnTheWayOut) {
  const int before = fcntl(pty_.slave(), F_GETFL);
  ASSERT_EQ(before & O_NONBLOCK, 0);
  SessionHandover handover(session_, presenter_);
  handover.GiveBack();
  fcntl(pty_.slave(), F_SETFL, before | O_NONBLOCK);
  handover.TakeAgain();
  EXPECT_EQ(fcntl(pty_.slave(), F_GETFL), before);
  fcntl(pty_.slave(), F_SETFL, before | O_NONBLOCK);
  session_.Close();
  EXPECT_EQ(fcntl(pty_.slave(), F_GETFL), before);
}

// Keys typed that the viewer never read would run as commands in the shell.
TEST_F(TerminalLend, KeysNotReadAreDiscardedOnTheWayOut) {
  pty_.Type("rm -rf x\r");
  int waiting = 0;
  for (int i = 0; i < 50 && waiting == 0; ++i) {
    ioctl(pty_.slave(), FIONREAD, &waiting);
    if (waiting == 0) poll(nullptr, 0, 10);
  }
  ASSERT_GT(waiting, 0);
  session_.Close();
  ioctl(pty_.slave(), FIONREAD, &waiting);
  EXPECT_EQ(waiting, 0);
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
