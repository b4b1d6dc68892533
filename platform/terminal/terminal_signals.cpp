#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// A signal handler reaches no object: the one installed record is kept here.
TerminalRestore* installedRestore = nullptr;

// The handlers' flags are reached only as atomics; a lock-free one is safe in
// a handler.
using SignalFlag = std::atomic_ref<std::sig_atomic_t>;
static_assert(SignalFlag::is_always_lock_free, "a handler may only touch lock-free atomics");
static_assert(SignalFlag::required_alignment == alignof(std::sig_atomic_t), "the flags need no extra alignment");

void RaiseFlag(std::sig_atomic_t& flag) { SignalFlag(flag).store(1); }
bool TakeFlag(std::sig_atomic_t& flag) { return SignalFlag(flag).exchange(0) != 0; }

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

bool SetAction(int number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return sigaction(number, &action, previous) == 0;
}

// Ends the process by the signal's default action, now that the terminal is
// back. Inside a handler nothing can be reported: a failure here only leaves
// the handler to return, and the process ends by its caller's _exit.
void RaiseDefault(int number) {
  (void)SetAction(number, SIG_DFL, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, number);
  (void)sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(number);
}

void OnEndingSignal(int number) {
  if (installedRestore) {
    EndRunningProgram(*installedRestore, ChildrenToEnd::kEveryChild);
    if (installedRestore->removalPath[0] != '\0') {
      if (installedRestore->removalKeep < 0) {
        unlink(installedRestore->removalPath);
      } else {
        int ignored = truncate(installedRestore->removalPath, static_cast<off_t>(installedRestore->removalKeep));
        (void)ignored;
      }
    }
    GiveTerminalBackForGood(*installedRestore);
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
    RaiseFlag(installedRestore->resumed);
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
    RaiseFlag(installedRestore->resized);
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
  // A wake pipe that could block would hang the handler that writes to it.
  for (int fd : fds) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
      const int error = errno;
      close(fds[0]);
      close(fds[1]);
      errno = error;
      return false;
    }
  }
  restore.wakeRead = fds[0];
  restore.wakeWrite = fds[1];
  installedRestore = &restore;
  // All or none: a viewer that could not catch one of them could end with
  // the terminal still raw.
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    if (!SetAction(kHandledSignals[i].number, kHandledSignals[i].handler, &restore.previousActions[i])) {
      const int error = errno;
      for (std::size_t j = 0; j < i; ++j) (void)sigaction(kHandledSignals[j].number, &restore.previousActions[j], nullptr);
      installedRestore = nullptr;
      close(fds[0]);
      close(fds[1]);
      restore.wakeRead = restore.wakeWrite = -1;
      errno = error;
      return false;
    }
  }
  return true;
}

void RemoveTerminalSignals(TerminalRestore& restore) {
  // Putting back actions that were read from the kernel a moment ago does not
  // fail for a valid signal number; there is nothing to do if it did.
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    (void)sigaction(kHandledSignals[i].number, &restore.previousActions[i], nullptr);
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

namespace {

// The file status flags as they were before (a program may have left
// O_NONBLOCK on the terminal, which the shell shares).
// These run on every way out, signal handlers included: a failure cannot be
// reported there and must not stop the rest of the giving back, so their
// results are not looked at.
void PutFlagsBack(const TerminalRestore& restore) {
  if (restore.inFlags >= 0 && fcntl(restore.fd, F_GETFL) != restore.inFlags) {
    (void)fcntl(restore.fd, F_SETFL, restore.inFlags);
  }
  if (restore.outFlags >= 0 && restore.outFd != restore.fd && fcntl(restore.outFd, F_GETFL) != restore.outFlags) {
    (void)fcntl(restore.outFd, F_SETFL, restore.outFlags);
  }
}

// tcsetattr with TCSADRAIN waits for the output to drain, and a signal may
// cut that wait short.
void SetModes(int fd, const termios& modes) {
  while (tcsetattr(fd, TCSADRAIN, &modes) != 0 && errno == EINTR) {
  }
}

void GiveBack(TerminalRestore& restore) {
  WriteAll(restore.outFd, restore.leaveBytes, restore.leaveLength);
  SetModes(restore.fd, restore.saved);
  PutFlagsBack(restore);
}

}  // namespace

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
  GiveBack(restore);
  restore.given = 1;
  restore.onMainScreen = 0;
}

void TakeTerminal(TerminalRestore& restore) {
  if (!restore.given) return;
  // Continued in the background (kill %1 continues a stopped job so that it
  // can end): the terminal is taken only on the continue that fg sends.
  if (!InForeground(restore)) return;
  restore.given = 0;
  restore.onMainScreen = 0;
  SetModes(restore.fd, restore.raw);
  PutFlagsBack(restore);
  WriteAll(restore.outFd, restore.enterBytes, restore.enterLength);
}

void GiveTerminalBackForGood(TerminalRestore& restore) {
  // Given back already (lent to a program that has just been ended, or
  // stopped): the program's modes may be on all the same.
  if (restore.given && restore.fd >= 0 && InForeground(restore)) {
    GiveBack(restore);
  } else {
    GiveTerminalBack(restore);
  }
  if (restore.fd >= 0 && InForeground(restore)) tcflush(restore.fd, TCIFLUSH);
}

void SetRunningProgram(TerminalRestore& restore, pid_t program, bool ownGroup) {
  restore.programOwnGroup = ownGroup ? 1 : 0;
  restore.program = program;
}

namespace {

constexpr std::size_t kMaxJobs = 16;

// The viewer's children (the program it runs, a print command), as the
// kernel lists them; their count. Only open, read and close: this runs in a
// signal handler.
std::size_t ChildrenOf(pid_t self, pid_t* children, std::size_t capacity) {
  char path[64] = "/proc/self/task/";
  std::size_t at = std::strlen(path);
  char digits[16];
  std::size_t count = 0;
  for (pid_t n = self; n > 0 && count < sizeof digits; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
  while (count > 0) path[at++] = digits[--count];
  std::memcpy(path + at, "/children", sizeof "/children");
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[512];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  std::size_t found = 0;
  pid_t value = 0;
  for (ssize_t i = 0; i <= n && found < capacity; ++i) {
    if (i < n && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i] - '0');
    } else if (value > 0) {
      children[found++] = value;
      value = 0;
    }
  }
  return found;
}

// Sends the signal to each job: to its process group where it leads one.
void SignalJobs(const pid_t* jobs, std::size_t count, int number) {
  for (std::size_t i = 0; i < count; ++i) {
    if (kill(-jobs[i], number) != 0) kill(jobs[i], number);
  }
}

// Waits up to milliseconds for the jobs to end; true when all have.
bool EndWithin(const pid_t* jobs, std::size_t count, int milliseconds) {
  for (int waited = 0;; waited += 10) {
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
      int status = 0;
      const pid_t got = waitpid(jobs[i], &status, WNOHANG);
      if (got == 0) all = false;
    }
    if (all || waited >= milliseconds) return all;
    const timespec tick{0, 10 * 1000 * 1000};
    nanosleep(&tick, nullptr);
  }
}

}  // namespace

void EndRunningProgram(TerminalRestore& restore, ChildrenToEnd children) {
  const pid_t program = restore.program;
  restore.program = 0;
  // The program registered, and with kEveryChild every other child there is
  // (a print command still running), as a shell ends its jobs when the
  // terminal goes.
  pid_t jobs[kMaxJobs];
  std::size_t count = children == ChildrenToEnd::kEveryChild ? ChildrenOf(getpid(), jobs, kMaxJobs) : 0;
  bool listed = false;
  for (std::size_t i = 0; i < count; ++i) listed = listed || jobs[i] == program;
  if (program > 0 && !listed && count < kMaxJobs) jobs[count++] = program;
  if (count == 0) return;
  // A stopped job is continued so that it sees the hang-up.
  SignalJobs(jobs, count, SIGHUP);
  SignalJobs(jobs, count, SIGCONT);
  if (!EndWithin(jobs, count, 200)) {
    SignalJobs(jobs, count, SIGTERM);
    if (!EndWithin(jobs, count, 300)) {
      SignalJobs(jobs, count, SIGKILL);
      EndWithin(jobs, count, 1000);
    }
  }
  // Its group had the foreground: the viewer takes it back, so that it can
  // give the terminal back as it found it.
  if (program > 0 && restore.programOwnGroup && restore.fd >= 0) {
    sigset_t ttou, previous;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &previous);
    (void)tcsetpgrp(restore.fd, getpgrp());  // on the way out, maybe in a handler: nothing to report to
    sigprocmask(SIG_SETMASK, &previous, nullptr);
  }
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

// Setting the action of a signal whose action was set at the start cannot
// fail now (the number and the handler are the same kind), so the results of
// the SetActions below are not looked at.
void LendTerminal(TerminalRestore& restore) {
  sigset_t previous = BlockLentSignals();
  (void)SetAction(SIGINT, SIG_IGN, nullptr);
  (void)SetAction(SIGQUIT, SIG_IGN, nullptr);
  (void)SetAction(SIGTSTP, SIG_DFL, nullptr);
  (void)SetAction(SIGCONT, SIG_DFL, nullptr);
  GiveTerminalBack(restore);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void TakeLentTerminal(TerminalRestore& restore) {
  sigset_t previous = BlockLentSignals();
  for (const HandledSignal& entry : kHandledSignals) {
    for (int number : kLentSignals) {
      if (entry.number == number) (void)SetAction(number, entry.handler, nullptr);
    }
  }
  // On the main screen, where the program's output stays to be read; in the
  // background the next continue takes the viewer's own screen.
  if (restore.given && InForeground(restore)) {
    restore.given = 0;
    SetModes(restore.fd, restore.raw);
    PutFlagsBack(restore);
    WriteAll(restore.outFd, restore.takeBackBytes, restore.takeBackLength);
    restore.onMainScreen = 1;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool TakeResized(TerminalRestore& restore) { return TakeFlag(restore.resized); }

bool TakeResumed(TerminalRestore& restore) { return TakeFlag(restore.resumed); }

void DrainWake(TerminalRestore& restore) {
  char buffer[64];
  while (read(restore.wakeRead, buffer, sizeof buffer) > 0) {
  }
}
