#pragma once
// The terminal lent to a program the viewer runs: given back to its own
// screen and modes before the program starts, taken again after it ended.
// The program runner knows only this interface, not the terminal driver.

class TerminalHandover {
 public:
  virtual ~TerminalHandover() = default;
  // Main screen, the terminal's own modes, cursor shown, colours reset; the
  // viewer ignores Ctrl-C and Ctrl-\ and leaves stop and continue to their
  // default actions until TakeAgain.
  virtual void GiveBack() = 0;
  // Raw mode and the viewer's screen again, its signal handling back; the
  // next frame repaints everything at the terminal's size of that moment.
  virtual void TakeAgain() = 0;
  // The terminal whose foreground process group the program gets; -1 when
  // there is none (the program then stays in the viewer's group).
  virtual int Terminal() const = 0;
};
