#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A signal handler cannot build strings, so the bytes go to fixed arrays beforehand. Text over the
// capacity is cut and no zero is added; length alone marks the end. The longest leave string Open
// builds has 26 bytes, for an array of 96.
void CopyBytes(std::string_view text, char* target, std::size_t capacity, std::size_t& length) {
  length = std::min(text.size(), capacity);
  std::memcpy(target, text.data(), length);
}

termios RawMode(const termios& saved) {
  termios raw = saved;
  // Without ICRNL, Enter arrives as CR; without IXON, Ctrl-S and Ctrl-Q arrive as bytes instead of
  // halting output.
  raw.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
  // With output processing on, a line feed could be sent as CR LF and move the cursor.
  raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
  // ISIG stays: Ctrl-C, Ctrl-\ and Ctrl-Z act as the reader expects of a terminal
  // program, and the handlers give the terminal back first.
  raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | IEXTEN));
  raw.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB));
  raw.c_cflag |= CS8;
  // A read returns as soon as one byte is there, with no timer between bytes.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// xterm's meta-sends-escape mode.
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036h", kMetaSendsEscapeOff = "\x1b[?1036l";

// Line drawing through the alternate character set is used.
bool UsesLineDrawing(const TerminalSettings& settings) {
  return settings.charset != TerminalCharset::Utf8 && !settings.lineDrawing.enter.empty();
}

// Mouse reports on: button presses and releases (1000), in the SGR form
// (1006) where the terminal has it, the old byte form where it has not.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

}  // namespace

std::string TerminalEnterBytes(const TerminalSettings& settings) {
  std::string enter = settings.alternateScreen ? "\x1b[?1049h\x1b[?25l" : "\x1b[?25l";
  if (UsesLineDrawing(settings)) enter += settings.lineDrawing.enable.view();
  // xterm sends Alt with a key as an 8-bit character unless told to send
  // Esc before the key, which reads the same in every character set.
  if (settings.xtermMeta) enter += kMetaSendsEscapeOn;
  if (settings.mouse) enter += kMouseOn;
  return enter;
}

std::string TerminalLeaveBytes(const TerminalSettings& settings) {
  // Out of the alternate character set first: a signal may come in the middle of a frame.
  std::string leave = UsesLineDrawing(settings) ? settings.lineDrawing.leave.str() : std::string();
  // The mouse goes back to the terminal's own selection, also for a program run meanwhile.
  if (settings.mouse) leave += kMouseOff;
  leave += "\x1b[0m\x1b[r";
  leave += kProgramModesOff;
  if (settings.xtermMeta) leave += kMetaSendsEscapeOff;
  if (settings.cursorShapes) leave += "\x1b[0 q";
  leave += "\x1b[?25h";
  // A terminal without an alternate screen (the Linux console) is cleared instead.
  leave += settings.alternateScreen ? "\x1b[?1049l" : "\x1b[H\x1b[2J";
  return leave;
}

std::string TerminalTakeBackBytes(const TerminalSettings& settings) {
  std::string bytes = "\x1b[0m\x1b[r";
  bytes += kProgramModesOff;
  if (settings.alternateScreen) bytes += "\x1b[?1049l";
  bytes += "\x1b[?25l";
  if (UsesLineDrawing(settings)) bytes += settings.lineDrawing.enable.view();
  // The program may have switched meta-sends-escape off, and the pause
  // after it reads a key already.
  if (settings.xtermMeta) bytes += kMetaSendsEscapeOn;
  // Mouse reporting stays off through the pause, so that the program's
  // output can be selected; the viewer's own screen switches it on again.
  return bytes;
}

TerminalSession::TerminalSession(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {}

TerminalSession::~TerminalSession() { Close(); }

std::string TerminalSession::Unusable() const {
  if (!isatty(inFd_) || !isatty(outFd_)) {
    return "this program shows its document on a terminal: standard input and output must be a terminal";
  }
  std::optional<TerminalSize> size = MeasureSize();
  if (!size) return "the size of the terminal cannot be found out";
  if (size->columns < kMinimumColumns || size->rows < kMinimumRows) {
    return "the terminal has " + std::to_string(size->columns) + " columns and " + std::to_string(size->rows) +
           " rows; at least " + std::to_string(kMinimumColumns) + " columns and " + std::to_string(kMinimumRows) +
           " rows are needed";
  }
  return "";
}

std::optional<TerminalSize> TerminalSession::MeasureSize() const {
  winsize size{};
  // The input side is asked only when the output side gives no answer.
  if (ioctl(outFd_, TIOCGWINSZ, &size) != 0 && ioctl(inFd_, TIOCGWINSZ, &size) != 0) return std::nullopt;
  // A terminal that does not know its size can report zeros with success; that counts as unknown.
  if (size.ws_col == 0 || size.ws_row == 0) return std::nullopt;
  return TerminalSize{size.ws_col, size.ws_row};
}

bool TerminalSession::Open(const TerminalSettings& settings, std::string& error) {
  if (open_) return true;
  restore_ = TerminalRestore{};
  restore_.fd = inFd_;
  restore_.outFd = outFd_;
  if (tcgetattr(inFd_, &restore_.saved) != 0) {
    error = std::string("the terminal's settings cannot be read: ") + std::strerror(errno);
    return false;
  }
  restore_.raw = RawMode(restore_.saved);
  restore_.inFlags = fcntl(inFd_, F_GETFL);
  restore_.outFlags = fcntl(outFd_, F_GETFL);
  std::string leave = TerminalLeaveBytes(settings);
  std::string enter = TerminalEnterBytes(settings);
  std::string takeBack = TerminalTakeBackBytes(settings);
  CopyBytes(leave, restore_.leaveBytes, sizeof restore_.leaveBytes, restore_.leaveLength);
  CopyBytes(enter, restore_.enterBytes, sizeof restore_.enterBytes, restore_.enterLength);
  CopyBytes(takeBack, restore_.takeBackBytes, sizeof restore_.takeBackBytes, restore_.takeBackLength);
  if (!InstallTerminalSignals(restore_)) {
    error = std::string("cannot prepare for signals: ") + std::strerror(errno);
    return false;
  }
  restore_.given = 1;
  TakeTerminal(restore_);
  open_ = true;
  return true;
}

void TerminalSession::Close() {
  if (!open_) return;
  EndRunningProgram(restore_, ChildrenToEnd::kRunningProgram);
  GiveTerminalBackForGood(restore_);
  RemoveTerminalSignals(restore_);
  open_ = false;
}

void TerminalSession::Lend() {
  if (open_) LendTerminal(restore_);
}

void TerminalSession::TakeBack() {
  if (open_) TakeLentTerminal(restore_);
}

void TerminalSession::EnterOwnScreen() {
  if (!OnMainScreen()) return;
  restore_.onMainScreen = 0;
  Write(std::string_view(restore_.enterBytes, restore_.enterLength));
}

bool TerminalSession::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(outFd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the terminal non-blocking: wait until it takes more.
      pollfd out{outFd_, POLLOUT, 0};
      if (poll(&out, 1, 1000) > 0) continue;
      return false;
    }
    if (n <= 0) return false;  // the terminal is gone (the input side notices) or refuses
    // A terminal may take only part: of 100 bytes with 60 taken, the loop goes on with the last
    // 40.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

long TerminalSession::ReadAvailable(std::uint8_t* buffer, std::size_t size) {
  pollfd in{inFd_, POLLIN, 0};
  int ready = poll(&in, 1, 0);
  if (ready <= 0) return 0;
  // Looked at before the hang-up flags, so that bytes still waiting are read first. A read of 0
  // bytes is the end of input and counts as hung up.
  if (in.revents & POLLIN) {
    ssize_t n = read(inFd_, buffer, size);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    return -1;
  }
  return (in.revents & (POLLHUP | POLLERR | POLLNVAL)) ? -1 : 0;
}

long TerminalSession::ReadReady(std::uint8_t* buffer, std::size_t size) {
  ssize_t n = read(inFd_, buffer, size);
  if (n > 0) return static_cast<long>(n);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  return -1;
}

WaitResult TerminalSession::Wait(int timeoutMs, WaitFor what) {
  const bool watchInput = what == WaitFor::kSignalsAndInput;
  pollfd fds[2] = {{restore_.wakeRead, POLLIN, 0}, {inFd_, POLLIN, 0}};
  int ready = poll(fds, watchInput ? 2 : 1, timeoutMs < 0 ? -1 : timeoutMs);
  if (ready < 0) return WaitResult::Woken;  // EINTR: a signal came
  if (ready == 0) return WaitResult::TimedOut;
  if (fds[0].revents & POLLIN) {
    DrainWake(restore_);
    return WaitResult::Woken;
  }
  if (watchInput) {
    if (fds[1].revents & POLLIN) return WaitResult::Input;
    if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) return WaitResult::Gone;
  }
  return WaitResult::Woken;
}
