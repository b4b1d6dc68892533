#include "platform/terminal/host_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/command_tail.h"
#include "platform/host/host_dos_path.h"

namespace {

struct ExecErrorCode {
  int error;       // errno of the failed exec
  DosError code;   // what DOS would have answered
};

// The errors only an exec gives; the others are those of any file call.
constexpr std::array<ExecErrorCode, 4> kExecErrors = {{
    {ENOEXEC, DosError::kBadFormat},
    {ELIBBAD, DosError::kBadFormat},
    {EAGAIN, DosError::kNotEnoughMemory},  // no process left
    {E2BIG, DosError::kBadEnvironment},    // the tail is short: it is the environment that is too large
}};

std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Hands the terminal's foreground to a process group. SIGTTOU is blocked,
// as the caller may be in a background group by now. It fails only when the
// group has gone (the program ended meanwhile) or the terminal is not the
// controlling one; either way the wait for the program goes on as it is.
void GiveForeground(int terminal, pid_t group) {
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  (void)tcsetpgrp(terminal, group);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// In the child: every signal was blocked at the fork, so none of the
// viewer's handlers can run here before the exec.
[[noreturn]] void RunChild(const char* path, char* const* argv, char* const* envp, int terminal, bool ownGroup,
                           int reportFd) {
  // The parent makes the same two calls: whichever comes first does it.
  if (ownGroup) {
    (void)setpgid(0, 0);
    (void)tcsetpgrp(terminal, getpid());
  }
  // Numbers the kernel keeps for itself (the C library's own, say) refuse a
  // new action; every other one goes back to its default.
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  for (int number = 1; number < NSIG; ++number) {
    if (number != SIGKILL && number != SIGSTOP) (void)sigaction(number, &defaultAction, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(path, argv, envp);
  int error = errno;
  ssize_t ignored = write(reportFd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// Whether the viewer's own process group has the terminal's foreground.
bool ViewerInForeground(int terminal) { return terminal >= 0 && tcgetpgrp(terminal) == getpgrp(); }

// Stops the viewer by the signal's default action, whatever it inherited for
// it, until it is continued.
void RaiseStop(int number) {
  struct sigaction stop {}, previous {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  // Without the default action the raise only does what the inherited one
  // does: the viewer goes on, as it would without job control.
  if (sigaction(number, &stop, &previous) != 0) return;
  raise(number);
  (void)sigaction(number, &previous, nullptr);  // what was read a moment ago goes back as it was
}

// The program was stopped. By Ctrl-Z or a stop signal: the viewer stops as
// well, so that its shell sees the job stopped, and when the shell continues
// the viewer the program continues too. By reading or writing the terminal
// without its foreground (the viewer's job had been stopped or put in the
// background meanwhile): it goes on at once if the viewer has the foreground
// now, else the viewer stops until it is brought to the foreground. The
// program gets the foreground only from a viewer that holds it: after bg
// the shell keeps the terminal. Without job control the viewer's stop is
// discarded (its group is orphaned) and the program simply goes on.
void OnProgramStopped(pid_t child, int stopSignal, int terminal, bool ownGroup) {
  const bool wantsTerminal = stopSignal == SIGTTIN || stopSignal == SIGTTOU;
  if (!(wantsTerminal && ownGroup && ViewerInForeground(terminal))) RaiseStop(SIGTSTP);
  if (ownGroup && ViewerInForeground(terminal)) GiveForeground(terminal, child);
  // A program that has ended meanwhile leaves nothing to continue.
  (void)kill(ownGroup ? -child : child, SIGCONT);
}

// After the program ended: the viewer takes the foreground back from it.
// After bg the terminal is the shell's: the viewer stops as a background job
// that needs its terminal does, until fg brings it to the foreground.
void TakeForegroundBack(pid_t child, int terminal) {
  if (tcgetpgrp(terminal) == child) {
    GiveForeground(terminal, getpgrp());
  } else if (!ViewerInForeground(terminal)) {
    RaiseStop(SIGTTIN);
  }
}

void WaitForEnd(pid_t child, int terminal, bool ownGroup) {
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!WIFSTOPPED(status)) return;
    OnProgramStopped(child, WSTOPSIG(status), terminal, ownGroup);
  }
}

}  // namespace

DosError DosErrorOfExec(int error, const std::string& path) {
  struct stat info {};
  // The file is there: what is missing is its interpreter or loader.
  if (error == ENOENT && stat(path.c_str(), &info) == 0) return DosError::kBadFormat;
  for (const ExecErrorCode& entry : kExecErrors) {
    if (entry.error == error) return entry.code;
  }
  return DosErrorOf(error, path);
}

HostPrograms::HostPrograms(TerminalHandover& handover, char* const* environment, TerminalCharset charset)
    : handover_(handover), charset_(charset) {
  for (char* const* entry = environment; entry && *entry; ++entry) environment_.emplace_back(*entry);
}

DosError HostPrograms::Execute(std::string_view programPath, std::string_view commandTail) {
  if (programPath.empty()) return DosError::kFileNotFound;
  HostPath host = ToHostPath(programPath);
  if (host.error != DosError::kNone) return host.error;  // another drive: nothing to hand over
  std::vector<std::string> arguments{host.path};
  for (std::string& word : SplitCommandTail(CommandTailText(commandTail))) {
    arguments.push_back(Cp437TextIn(charset_, word));
  }
  std::vector<std::string> environment = environment_;
  std::vector<char*> argv = NullTerminated(arguments);
  std::vector<char*> envp = NullTerminated(environment);
  const std::string& path = arguments.front();

  // The child reports a failed exec here; a successful one closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    return errno == EMFILE || errno == ENFILE ? DosError::kTooManyOpenFiles : DosError::kNotEnoughMemory;
  }
  // Children are waited for here, whatever the viewer inherited for SIGCHLD.
  struct sigaction childAction {}, previousChildAction {};
  childAction.sa_handler = SIG_DFL;
  sigemptyset(&childAction.sa_mask);
  // With SIGCHLD ignored the program's end could not be waited for.
  if (sigaction(SIGCHLD, &childAction, &previousChildAction) != 0) {
    close(report[0]);
    close(report[1]);
    return DosError::kGeneralFailure;
  }

  handover_.GiveBack();
  const int terminal = handover_.Terminal();
  // The program gets a process group of its own in the foreground, so that
  // the keyboard's signals reach it and not the viewer.
  const bool ownGroup = ViewerInForeground(terminal);

  sigset_t all, previousMask;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &previousMask);
  pid_t child = fork();
  if (child == 0) RunChild(path.c_str(), argv.data(), envp.data(), terminal, ownGroup, report[1]);
  const int forkError = errno;
  if (child > 0 && ownGroup) {
    // The child does the same: whichever comes first (the second may find
    // the child past its exec, and be refused).
    (void)setpgid(child, child);
    (void)tcsetpgrp(terminal, child);
  }
  if (child > 0) handover_.Running(child, ownGroup);
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  close(report[1]);

  DosError result = DosError::kNone;
  if (child < 0) {
    result = forkError == ENOMEM || forkError == EAGAIN ? DosError::kNotEnoughMemory : DosError::kGeneralFailure;
  } else {
    WaitForEnd(child, terminal, ownGroup);
    handover_.NothingRunning();
    int error = 0;
    ssize_t n;
    do {
      n = read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof error)) result = DosErrorOfExec(error, path);
  }
  close(report[0]);
  if (ownGroup && child > 0) TakeForegroundBack(child, terminal);
  (void)sigaction(SIGCHLD, &previousChildAction, nullptr);  // as it was read at the start
  handover_.TakeAgain();
  return result;
}
