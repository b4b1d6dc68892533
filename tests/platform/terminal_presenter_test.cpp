// The presenter on a pseudo terminal: when the terminal does not take a
// frame's bytes (a write fails), what it shows is unknown, and the next frame
// paints the whole screen again instead of sending differences.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_presenter.h"
#include "tests/support/test_pc.h"

namespace {

constexpr char kClearScreen[] = "\x1b[2J";

// A pseudo terminal of 80x25 whose screen side the presenter writes to through
// an output descriptor the test can swap for a device that refuses every write.
class PtyScreen {
 public:
  explicit PtyScreen(unsigned short rows = 25) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = rows;
    ioctl(master_, TIOCSWINSZ, &size);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    out_ = dup(slave_);
    full_ = open("/dev/full", O_WRONLY);
    EXPECT_GE(full_, 0);
  }
  ~PtyScreen() {
    for (int fd : {master_, slave_, out_, full_}) close(fd);
  }
  int in() const { return slave_; }
  void Resize(unsigned short columns, unsigned short rows) {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // Bytes the reader types.
  void Type(const std::string& bytes) { EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  int out() const { return out_; }
  // From now on writes to out() fail (the device is full), or reach the terminal again.
  void RefuseWrites() { dup2(full_, out_); }
  void TakeWrites() { dup2(slave_, out_); }
  // What the terminal received since the last call.
  std::string Received() {
    std::string bytes;
    char buffer[4096];
    for (;;) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  int out_ = -1;
  int full_ = -1;
};

TEST(TerminalPresenter, FailedWriteMakesTheNextFrameARepaint) {
  PtyScreen pty;
  TerminalSession session(pty.in(), pty.out());
  std::string error;
  ASSERT_TRUE(session.Open(TerminalSettings{}, error)) << error;
  TestPc t;
  TerminalPresenter presenter(session, WriterOptions{});
  presenter.Attach(t.pc);
  t.machine().console.Write("first frame");
  presenter.Present();
  EXPECT_NE(pty.Received().find(kClearScreen), std::string::npos) << "the first frame paints all";

  // A frame that changes a little: only the difference is sent.
  t.machine().console.Write(" more");
  presenter.Present();
  std::string difference = pty.Received();
  EXPECT_NE(difference.find("more"), std::string::npos);
  EXPECT_EQ(difference.find(kClearScreen), std::string::npos);

  // The terminal does not take the next frame: it is lost, and what the
  // terminal shows is no longer known.
  pty.RefuseWrites();
  t.machine().console.Write(" lost");
  presenter.Present();
  pty.TakeWrites();
  t.machine().console.Write(" again");
  presenter.Present();
  std::string after = pty.Received();
  EXPECT_NE(after.find(kClearScreen), std::string::npos) << "repainted after the failed write";
  EXPECT_NE(after.find("first frame more lost again"), std::string::npos);
  session.Close();
}

// While the terminal is below 80x25 it shows the notice, and keys typed then
// wait: they are acted on only once the screen can be seen again.
TEST(TerminalKeyboard, KeysWaitWhileTheTerminalIsTooSmall) {
  PtyScreen pty(20);
  TerminalSession session(pty.in(), pty.out());
  std::string error;
  ASSERT_TRUE(session.Open(TerminalSettings{}, error)) << error;
  TestPc t;
  TerminalPresenter presenter(session, WriterOptions{});
  presenter.Attach(t.pc);
  TerminalKeyboard keyboard(session, presenter, TerminalSettings{});
  pty.Type("\x1b[6~");
  presenter.Present();
  EXPECT_TRUE(presenter.TooSmall());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(keyboard.KeyWaiting()) << "PgDn is held";
  EXPECT_NE(pty.Received().find("Make the terminal at least 80 columns wide and 25 rows high."), std::string::npos);
  pty.Resize(80, 25);
  raise(SIGWINCH);  // the terminal's own signal (this test is not its foreground)
  ASSERT_TRUE(keyboard.KeyWaiting());
  EXPECT_FALSE(presenter.TooSmall());
  EXPECT_EQ(keyboard.ReadKey().scanCode, 0x51);
  session.Close();
}

}  // namespace
