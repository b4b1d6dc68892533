#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace {

// A signal handler reaches no object: the one installed record is kept here.
TerminalRestore* installedRestore = nullptr;

struct HandledSignal {
  int number;               // the signal
  void (*handler)(int);     // what it does
  const char* note;         // why the process ends, for the reader; null: nothing said
};

void OnEndingSignal(int number);
void OnStopSignal(int number);
void OnContinueSignal(int number);
void OnResizeSignal(int number);

constexpr std::array<HandledSignal, 12> kHandledSignals = {{
    {SIGTERM, OnEndingSignal, "ended by a termination signal (SIGTERM)"},
    {SIGHUP, OnEndingSignal, "ended by a hang-up signal (SIGHUP)"},
    {SIGINT, OnEndingSignal, nullptr},
    {SIGQUIT, OnEndingSignal, nullptr},
    {SIGSEGV, OnEndingSignal, "stopped by an internal fault (SIGSEGV)"},
    {SIGBUS, OnEndingSignal, "stopped by an internal fault (SIGBUS)"},
    {SIGFPE, OnEndingSignal, "stopped by an internal fault (SIGFPE)"},
    {SIGILL, OnEndingSignal, "stopped by an internal fault (SIGILL)"},
    {SIGABRT, OnEndingSignal, "stopped by an internal fault (SIGABRT)"},
    {SIGTSTP, OnStopSignal, nullptr},
    {SIGCONT, OnContinueSignal, nullptr},
    {SIGWINCH, OnResizeSignal, nullptr},
}};

static_assert(kHandledSignals.size() <= kTerminalSignalCount, "room for every previous action");

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

void Wake(TerminalRestore& restore) {
  if (restore.wakeWrite >= 0) {
    char byte = 1;
    ssize_t ignored = write(restore.wakeWrite, &byte, 1);  // a full pipe already wakes the loop
    (void)ignored;
  }
}

void SetAction(int number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, previous);
}

// Ends the process by the signal's default action, now that the terminal is back.
void RaiseDefault(int number) {
  SetAction(number, SIG_DFL, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(number);
}

void OnEndingSignal(int number) {
  if (installedRestore) {
    if (installedRestore->removalPath[0] != '\0') {
      if (installedRestore->removalKeep < 0) {
        unlink(installedRestore->removalPath);
      } else {
        int ignored = truncate(installedRestore->removalPath, static_cast<off_t>(installedRestore->removalKeep));
        (void)ignored;
      }
    }
    GiveTerminalBack(*installedRestore);
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
      if (kHandledSignals[i].number == number) {
        WriteAll(STDERR_FILENO, installedRestore->endingNotes[i], installedRestore->endingNoteLengths[i]);
      }
    }
  }
  RaiseDefault(number);
}

// After a stop: the terminal is the program's again and the loop repaints.
// Both handlers come here on Ctrl-Z; TakeTerminal is idempotent.
void Resume() {
  if (installedRestore) {
    TakeTerminal(*installedRestore);
    installedRestore->resumed = 1;
    Wake(*installedRestore);
  }
}

void OnStopSignal(int number) {
  int savedErrno = errno;
  if (installedRestore) GiveTerminalBack(*installedRestore);
  RaiseDefault(number);  // stops here until SIGCONT
  SetAction(number, OnStopSignal, nullptr);
  Resume();
  errno = savedErrno;
}

void OnContinueSignal(int) {
  int savedErrno = errno;
  Resume();
  errno = savedErrno;
}

void OnResizeSignal(int) {
  int savedErrno = errno;
  if (installedRestore) {
    installedRestore->resized = 1;
    Wake(*installedRestore);
  }
  errno = savedErrno;
}

}  // namespace

void SetEndingNotes(TerminalRestore& restore, const std::string& programName) {
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    restore.endingNoteLengths[i] = 0;
    if (kHandledSignals[i].note == nullptr) continue;
    const std::string line = programName + ": " + kHandledSignals[i].note + "\n";
    const std::size_t length = std::min(line.size(), kEndingNoteBytes);
    std::memcpy(restore.endingNotes[i], line.data(), length);
    restore.endingNoteLengths[i] = length;
  }
}

void SetRemovalAtSignalEnd(TerminalRestore& restore, const std::string& hostPath, long long keepBytes) {
  sigset_t ending, previous;
  sigemptyset(&ending);
  for (const HandledSignal& entry : kHandledSignals) {
    if (entry.handler == OnEndingSignal) sigaddset(&ending, entry.number);
  }
  sigprocmask(SIG_BLOCK, &ending, &previous);
  restore.removalKeep = keepBytes;
  if (hostPath.size() < sizeof restore.removalPath) {
    std::memcpy(restore.removalPath, hostPath.c_str(), hostPath.size() + 1);
  } else {
    restore.removalPath[0] = '\0';
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool InstallTerminalSignals(TerminalRestore& restore) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  restore.wakeRead = fds[0];
  restore.wakeWrite = fds[1];
  installedRestore = &restore;
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    SetAction(kHandledSignals[i].number, kHandledSignals[i].handler, &restore.previousActions[i]);
  }
  return true;
}

void RemoveTerminalSignals(TerminalRestore& restore) {
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    sigaction(kHandledSignals[i].number, &restore.previousActions[i], nullptr);
  }
  installedRestore = nullptr;
  close(restore.wakeRead);
  close(restore.wakeWrite);
  restore.wakeRead = -1;
  restore.wakeWrite = -1;
}

// A terminal that is not the controlling one reports no foreground group; it
// stops no one (SIGTTOU and SIGTTIN come only from the controlling terminal).
bool InForeground(const TerminalRestore& restore) {
  pid_t foreground = tcgetpgrp(restore.fd);
  return foreground < 0 || foreground == getpgrp();
}

// The flag says "given" only once the terminal is wholly back, and "taken"
// before anything of it is changed: a signal that ends the process in the
// middle of either finds the flag saying what is left to undo, and gives
// the terminal back itself (the bytes twice at worst).
void GiveTerminalBack(TerminalRestore& restore) {
  if (restore.given) return;
  // In the background the terminal is the shell's: touching it would only stop
  // the program on SIGTTOU.
  if (!InForeground(restore)) {
    restore.given = 1;
    return;
  }
  WriteAll(restore.outFd, restore.leaveBytes, restore.leaveLength);
  tcsetattr(restore.fd, TCSADRAIN, &restore.saved);
  restore.given = 1;
}

void TakeTerminal(TerminalRestore& restore) {
  if (!restore.given) return;
  // Continued in the background (kill %1 continues a stopped job so that it
  // can end): the terminal is taken only on the continue that fg sends.
  if (!InForeground(restore)) return;
  restore.given = 0;
  tcsetattr(restore.fd, TCSADRAIN, &restore.raw);
  WriteAll(restore.outFd, restore.enterBytes, restore.enterLength);
}

namespace {

// The signals a program run from the viewer takes over from it.
constexpr std::array<int, 4> kLentSignals = {SIGINT, SIGQUIT, SIGTSTP, SIGCONT};

// Blocks the lent signals; one that comes meanwhile acts when unblocked, by
// whatever action is set by then.
sigset_t BlockLentSignals() {
  sigset_t lent, previous;
  sigemptyset(&lent);
  for (int number : kLentSignals) sigaddset(&lent, number);
  sigprocmask(SIG_BLOCK, &lent, &previous);
  return previous;
}

}  // namespace

void LendTerminal(TerminalRestore& restore) {
  sigset_t previous = BlockLentSignals();
  SetAction(SIGINT, SIG_IGN, nullptr);
  SetAction(SIGQUIT, SIG_IGN, nullptr);
  SetAction(SIGTSTP, SIG_DFL, nullptr);
  SetAction(SIGCONT, SIG_DFL, nullptr);
  GiveTerminalBack(restore);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void TakeLentTerminal(TerminalRestore& restore) {
  sigset_t previous = BlockLentSignals();
  for (const HandledSignal& entry : kHandledSignals) {
    for (int number : kLentSignals) {
      if (entry.number == number) SetAction(number, entry.handler, nullptr);
    }
  }
  TakeTerminal(restore);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool TakeResized(TerminalRestore& restore) {
  bool value = restore.resized != 0;
  restore.resized = 0;
  return value;
}

bool TakeResumed(TerminalRestore& restore) {
  bool value = restore.resumed != 0;
  restore.resumed = 0;
  return value;
}

void DrainWake(TerminalRestore& restore) {
  char buffer[64];
  while (read(restore.wakeRead, buffer, sizeof buffer) > 0) {
  }
}
