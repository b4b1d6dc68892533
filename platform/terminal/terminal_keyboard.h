#pragma once
// The keyboard BIOS of a PC whose keyboard is the terminal: key bytes are
// read as they come and turned into PC keys. Waiting for a key sends the
// screen first and then sleeps in poll() until a byte or a signal comes;
// a program that polls for keys while it works sends at most 60 frames a second.

#include <chrono>

#include "platform/keyboard_bios.h"
#include "platform/pc/sleeper.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_settings.h"

class TerminalKeyboard : public KeyboardBios {
 public:
  TerminalKeyboard(TerminalSession& session, TerminalPresenter& presenter, const TerminalSettings& settings);

  bool KeyWaiting() override;
  BiosKey ReadKey() override;
  void Idle() override;
  void SetTypingText(bool typing) override { typingText_ = typing; }

 private:
  // Reads the bytes there are (at once, without asking first, when a wait
  // has just said there are some); an unfinished sequence older than the
  // Esc timeout is settled.
  void Pump(bool readable = false);
  // Milliseconds until the waiting bytes count as old; -1 when none wait.
  int EscWaitMs() const;
  // How keys are read now: as typed text while the line editor runs.
  KeyUse Use() const { return typingText_ ? KeyUse::TypedText : KeyUse::Keys; }

  TerminalSession& session_;
  TerminalPresenter& presenter_;
  TerminalInput input_;                                  // bytes and keys not yet taken
  std::chrono::steady_clock::time_point lastBytes_{};    // when bytes last came
  std::chrono::milliseconds escTimeout_;                 // how long an Esc waits for the rest
  bool typingText_ = false;                              // the program's line editor reads keys
};

// The console runtime's Delay in the terminal: shows the screen, then waits.
class TerminalSleeper : public Sleeper {
 public:
  TerminalSleeper(TerminalSession& session, TerminalPresenter& presenter) : session_(session), presenter_(presenter) {}
  void Sleep(unsigned milliseconds) override;

 private:
  TerminalSession& session_;
  TerminalPresenter& presenter_;
};
