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

// ENOENT is not here: which DOS code it is depends on what is missing.
constexpr std::array<ExecErrorCode, 14> kExecErrors = {{
    {ENOTDIR, DosError::kPathNotFound},
    {ENAMETOOLONG, DosError::kPathNotFound},
    {ELOOP, DosError::kPathNotFound},
    {EACCES, DosError::kAccessDenied},
    {EPERM, DosError::kAccessDenied},
    {EISDIR, DosError::kAccessDenied},
    {ETXTBSY, DosError::kAccessDenied},
    {ENOMEM, DosError::kNotEnoughMemory},
    {EAGAIN, DosError::kNotEnoughMemory},
    {E2BIG, DosError::kBadEnvironment},  // the tail is short: it is the environment that is too large
    {ENOEXEC, DosError::kBadFormat},
    {ELIBBAD, DosError::kBadFormat},
    {EMFILE, DosError::kTooManyOpenFiles},
    {ENFILE, DosError::kTooManyOpenFiles},
}};

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Hands the terminal's foreground to a process group. SIGTTOU is blocked,
// as the caller may be in a background group by now.
void GiveForeground(int terminal, pid_t group) {
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(terminal, group);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// In the child: every signal was blocked at the fork, so none of the
// viewer's handlers can run here before the exec.
[[noreturn]] void RunChild(const char* path, char* const* argv, char* const* envp, int terminal, bool ownGroup,
                           int reportFd) {
  if (ownGroup) {
    setpgid(0, 0);
    tcsetpgrp(terminal, getpid());
  }
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  for (int number = 1; number < NSIG; ++number) {
    if (number != SIGKILL && number != SIGSTOP) sigaction(number, &defaultAction, nullptr);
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

// The program was stopped (Ctrl-Z at its keyboard, or a stop signal): the
// viewer stops as well, so that its shell sees the job stopped. When the
// shell continues the viewer (fg), the program gets the terminal back and
// continues too. Without job control the stop is discarded (the viewer's
// group is orphaned) and the program simply goes on.
void StopAlongWith(pid_t child, int terminal, bool ownGroup) {
  struct sigaction stop {}, previous {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &previous);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &previous, nullptr);
  if (ownGroup) GiveForeground(terminal, child);
  kill(ownGroup ? -child : child, SIGCONT);
}

void WaitForEnd(pid_t child, int terminal, bool ownGroup) {
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!WIFSTOPPED(status)) return;
    StopAlongWith(child, terminal, ownGroup);
  }
}

}  // namespace

DosError DosErrorOfExec(int error, const std::string& path) {
  if (error == ENOENT) {
    struct stat info {};
    // The file is there: what is missing is its interpreter or loader.
    if (stat(path.c_str(), &info) == 0) return DosError::kBadFormat;
    std::size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return IsDirectory(directory) ? DosError::kFileNotFound : DosError::kPathNotFound;
  }
  for (const ExecErrorCode& entry : kExecErrors) {
    if (entry.error == error) return entry.code;
  }
  return DosError::kGeneralFailure;
}

HostPrograms::HostPrograms(TerminalHandover& handover, char* const* environment) : handover_(handover) {
  for (char* const* entry = environment; entry && *entry; ++entry) environment_.emplace_back(*entry);
}

DosError HostPrograms::Execute(std::string_view programPath, std::string_view commandTail) {
  if (programPath.empty()) return DosError::kFileNotFound;
  HostPath host = ToHostPath(programPath);
  if (host.error != DosError::kNone) return host.error;  // another drive: nothing to hand over
  std::vector<std::string> arguments{host.path};
  for (std::string& word : SplitCommandTail(CommandTailText(commandTail))) arguments.push_back(std::move(word));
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
  sigaction(SIGCHLD, &childAction, &previousChildAction);

  handover_.GiveBack();
  const int terminal = handover_.Terminal();
  // The program gets a process group of its own in the foreground, so that
  // the keyboard's signals reach it and not the viewer.
  const bool ownGroup = terminal >= 0 && tcgetpgrp(terminal) == getpgrp();

  sigset_t all, previousMask;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &previousMask);
  pid_t child = fork();
  if (child == 0) RunChild(path.c_str(), argv.data(), envp.data(), terminal, ownGroup, report[1]);
  const int forkError = errno;
  if (child > 0 && ownGroup) {
    setpgid(child, child);  // the child does the same: whichever comes first
    tcsetpgrp(terminal, child);
  }
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  close(report[1]);

  DosError result = DosError::kNone;
  if (child < 0) {
    result = forkError == ENOMEM || forkError == EAGAIN ? DosError::kNotEnoughMemory : DosError::kGeneralFailure;
  } else {
    WaitForEnd(child, terminal, ownGroup);
    int error = 0;
    ssize_t n;
    do {
      n = read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof error)) result = DosErrorOfExec(error, path);
  }
  close(report[0]);
  if (ownGroup) GiveForeground(terminal, getpgrp());
  sigaction(SIGCHLD, &previousChildAction, nullptr);
  handover_.TakeAgain();
  return result;
}
