#pragma once
// The terminal lent to a program the viewer runs: given back to its own
// screen and modes before the program starts, taken again after it ended.
// The program runner knows only this interface, not the terminal driver.

class TerminalHandover {
 public:
  virtual ~TerminalHandover() = default;
  // Main screen, the terminal's own modes, cursor shown, colours reset, with
  // what the PC's screen holds now (the "Executing" line) on it; the viewer
  // ignores Ctrl-C and Ctrl-\ and leaves stop and continue to their default
  // actions until TakeAgain.
  virtual void GiveBack() = 0;
  // Raw mode again, its signal handling back, the terminal's size measured
  // again; the program's output stays on the main screen until the PC's
  // screen is drawn whole again (a pause line goes below the output), then
  // the viewer's own screen is repainted at the terminal's size.
  virtual void TakeAgain() = 0;
  // The terminal whose foreground process group the program gets; -1 when
  // there is none (the program then stays in the viewer's group).
  virtual int Terminal() const = 0;
  // The program now running (0: none; ownGroup: in a process group of its
  // own), for the viewer to end with it should a signal end the viewer.
  virtual void Running(int /*program*/, bool /*ownGroup*/) {}
  // The program has ended: nothing for a signal to end any more.
  void NothingRunning() { Running(0, false); }
};
