#pragma once
// The terminal the viewer runs in, lent to a program: the session gives it
// back and takes it again, the presenter repaints everything afterwards.

#include "platform/terminal/terminal_handover.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/terminal_session.h"

class SessionHandover : public TerminalHandover {
 public:
  SessionHandover(TerminalSession& session, TerminalPresenter& presenter)
      : session_(session), presenter_(presenter) {}

  void GiveBack() override {
    session_.Lend();
    presenter_.ShowOnMainScreen();
  }
  void TakeAgain() override {
    session_.TakeBack();
    presenter_.TakeBackFromProgram();
  }
  int Terminal() const override { return session_.IsOpen() ? session_.InputFd() : -1; }
  void Running(int program, bool ownGroup) override {
    SetRunningProgram(session_.restore(), static_cast<pid_t>(program), ownGroup);
  }

 private:
  TerminalSession& session_;
  TerminalPresenter& presenter_;
};
