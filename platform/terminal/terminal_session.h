#pragma once
// The Unix terminal the PC is shown on: checks that there is one and that it
// is large enough, takes it (raw mode, alternate screen, cursor off) and gives
// it back, writes the screen bytes, reads the key bytes and waits for them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_geometry.h"
#include "platform/terminal/terminal_settings.h"
#include "platform/terminal/terminal_signals.h"

inline constexpr unsigned kMinimumColumns = kScreenColumns;
inline constexpr unsigned kMinimumRows = 25;

struct TerminalSize {
  unsigned columns = 0;  // character cells across
  unsigned rows = 0;     // character cells down
};

// What a Wait watches: only the signals' wake-up, or the key bytes too.
enum class WaitFor : std::uint8_t { kSignals, kSignalsAndInput };

enum class WaitResult : std::uint8_t {
  Input,     // key bytes can be read
  Woken,     // a signal came (resize, resume)
  TimedOut,  // the time given passed
  Gone,      // the terminal hung up
};

// What takes the terminal's screen (alternate screen, cursor off, line drawing
// made ready, xterm's meta-sends-escape on) and what gives it back (modes a
// program may have switched on off again too).
std::string TerminalEnterBytes(const TerminalSettings& settings);
std::string TerminalLeaveBytes(const TerminalSettings& settings);
// What takes the terminal back after a program on its main screen: the
// modes it may have left on (mouse reporting, application keypad and cursor
// keys, bracketed paste, autowrap off, a scroll region, an alternate screen)
// put back, cursor off.
std::string TerminalTakeBackBytes(const TerminalSettings& settings);
// The modes a program may switch on, switched off (autowrap on).
inline constexpr std::string_view kProgramModesOff =
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?2004l\x1b[?1l\x1b>\x1b[?7h";

class TerminalSession {
 public:
  TerminalSession(int inFd, int outFd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // What keeps the program from using the terminal, in words for the reader;
  // empty when it can be used.
  std::string Unusable() const;
  std::optional<TerminalSize> MeasureSize() const;

  // Takes the terminal; on failure the reason is in error and nothing changed.
  bool Open(const TerminalSettings& settings, std::string& error);
  // Gives it back (also done by the destructor); safe to repeat.
  void Close();
  bool IsOpen() const { return open_; }
  // Lends the terminal to a program the viewer runs (its own screen and
  // modes, the keyboard's signals the program's) and takes it back; nothing
  // when the terminal is not taken.
  void Lend();
  void TakeBack();
  // Taken back on the main screen the program wrote on (TakeBack in the
  // foreground): the viewer's own screen is not shown yet.
  bool OnMainScreen() const { return open_ && restore_.onMainScreen; }
  // From the main screen to the viewer's own (the alternate screen).
  void EnterOwnScreen();
  // The terminal's input side, whose foreground process group a program gets.
  int InputFd() const { return inFd_; }
  // Open, but the terminal is not the program's now (given back for a stop, or
  // continued in the background): nothing may be sent or read until it is
  // taken again.
  bool GivenBack() const { return open_ && restore_.given; }

  // Sends the bytes; false when the terminal did not take them all (a write
  // failed, or it took nothing for a second), so what it shows is unknown.
  bool Write(std::string_view bytes);
  // The key bytes there are now, without waiting: the count, 0 for none, -1
  // when the terminal has hung up.
  long ReadAvailable(std::uint8_t* buffer, std::size_t size);
  // The same when a wait has just said that bytes are there: read at once.
  long ReadReady(std::uint8_t* buffer, std::size_t size);
  // Waits for a signal, or key bytes too with kSignalsAndInput, at most
  // timeoutMs milliseconds (negative: no limit).
  WaitResult Wait(int timeoutMs, WaitFor what);

  TerminalRestore& restore() { return restore_; }

 private:
  int inFd_;                 // key bytes come from here
  int outFd_;                // screen bytes go here
  TerminalRestore restore_;  // what the signal handlers need; must not move while open
  bool open_ = false;        // the terminal is taken
};
