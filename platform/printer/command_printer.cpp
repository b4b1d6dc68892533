/*
 * Runs one child process for each print job and feeds it the printer bytes through a pipe. The
 * first Write starts the child through Start, later ones reuse it, and EndJob closes the pipe,
 * reads the error output to its end, reaps the child and turns the outcome into one text. child_,
 * input_ and errors_ are set together by a successful start and go back to -1 in EndJob, so child_
 * >= 0 means that both pipes are open. problem_ keeps a failure until EndJob hands it out, and
 * while it is set no new child is started.
 */
#include "platform/printer/command_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/printer/printer_status.h"

extern char** environ;

namespace {

// Tested before an append, so the text can pass it by part of a read: 399 bytes held and a full
// 512 byte chunk make 911.
constexpr std::size_t kErrorTextMax = 400;

bool IsExecutable(const std::string& path) {
  struct stat info {};
  // Directories usually pass the X_OK test too, so the regular file test is what keeps them out.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first line of what the command wrote, in plain characters.
std::string FirstLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    // Line ends before any text are skipped and the first one after text stops the loop: "\n\nno
    // printer\nmore" gives "no printer".
    if (c == '\n' || c == '\r') {
      if (!line.empty()) break;
      continue;
    }
    // Without the cast, bytes from 80h up would be negative where char is signed and turn into
    // blanks, spoiling UTF-8 text.
    line.push_back(static_cast<unsigned char>(c) < 32 ? ' ' : c);
  }
  return line;
}

// Writes to a pipe whose reader has gone give EPIPE instead of ending the
// viewer: SIGPIPE is held back for the write and a pending one is taken.
ssize_t WriteWithoutSigpipe(int fd, const void* data, std::size_t size) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  const ssize_t n = ::write(fd, data, size);
  // The signal calls below may change errno, and Write still has to tell EINTR from a real
  // failure.
  const int saved = errno;
  // The kernel raises it also for a write cut short when the reader goes.
  sigset_t pending;
  sigpending(&pending);
  if (sigismember(&pending, SIGPIPE) == 1) {
    const timespec none{0, 0};
    // The zero timeout makes this return at once when nothing is left. The signal must be taken
    // before the old mask comes back, or it would be delivered at that moment.
    while (sigtimedwait(&pipeSet, nullptr, &none) > 0) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return n;
}

}  // namespace

std::string FindProgram(const std::string& name, const char* path) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutable(name) ? name : std::string();
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The test is <= so that an empty last entry counts, as the current directory: for "/bin:" the
  // second round starts at 5, the size, and looks in ".".
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    if (IsExecutable(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

CommandPrinter::CommandPrinter(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

CommandPrinter::~CommandPrinter() { EndJob(); }

std::optional<std::uint8_t> CommandPrinter::Status() {
  if (child_ >= 0) return kStatusReady;
  const bool found = !arguments_.empty() && !FindProgram(arguments_[0], std::getenv("PATH")).empty();
  return found ? kStatusReady : kStatusOffline;
}

bool CommandPrinter::Start() {
  if (child_ >= 0) return true;
  // A failed start is not tried again for every further Write of the job; EndJob clears problem_
  // and so allows the next try.
  if (!problem_.empty() || arguments_.empty()) return false;
  int in[2], err[2];
  // Close-on-exec keeps the original pipe ends out of the child, which gets only the duplicates
  // made below. If it held in[1] itself, it would never see the end of its input.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // Signals ignored in this process would stay ignored in the command across exec, so they are set
  // back to their defaults.
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGCHLD}) {
    sigaddset(&defaults, s);
  }
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Its own process group: Ctrl-C at the viewer's terminal does not reach it.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::vector<char*> argv;
  for (std::string& a : arguments_) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in[0]);
  ::close(err[1]);
  // posix_spawnp returns the error number itself, so strerror gets result and not errno.
  if (result != 0) {
    ::close(in[1]);
    ::close(err[0]);
    problem_ = "Cannot start printer command " + arguments_[0] + ": " + std::strerror(result);
    return false;
  }
  ::fcntl(err[0], F_SETFL, ::fcntl(err[0], F_GETFL) | O_NONBLOCK);
  child_ = pid;
  input_ = in[1];
  errors_ = err[0];
  return true;
}

void CommandPrinter::DrainErrors(Drain how) {
  if (errors_ < 0) return;
  char chunk[512];
  for (;;) {
    // The descriptor is non-blocking, so waiting for more has to happen in poll; without it the
    // read below would give up at the first gap in the output.
    if (how == Drain::kToTheEnd) {
      pollfd p{errors_, POLLIN, 0};
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) break;
    }
    const ssize_t n = ::read(errors_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nothing waiting now, or the end
    // Text past the limit is still read but dropped, so that the pipe keeps emptying.
    if (errorText_.size() < kErrorTextMax) errorText_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::uint32_t CommandPrinter::Write(std::span<const std::uint8_t> bytes) {
  if (!Start()) return 0;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A command that writes much to its error output must not stall on it.
    DrainErrors(Drain::kWhatIsThere);
    const ssize_t n = WriteWithoutSigpipe(input_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (problem_.empty()) problem_ = "Printer command " + arguments_[0] + " stopped taking the text";
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Less than the size of bytes when the command stopped reading part way.
  return static_cast<std::uint32_t>(done);
}

std::string CommandPrinter::EndJob() {
  std::string problem;
  if (child_ >= 0) {
    ::close(input_);
    // Closing the input is what tells the command that the job is over. It has to come before the
    // drain to the end, or a command still waiting for input would never close its error output.
    input_ = -1;
    DrainErrors(Drain::kToTheEnd);
    ::close(errors_);
    errors_ = -1;
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    // What the command said comes before its exit status, and is reported even when it exits with
    // 0.
    const std::string said = FirstLine(errorText_);
    errorText_.clear();
    if (!said.empty()) {
      problem = "Printer command: " + said;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      problem = "Printer command " + arguments_[0] + " failed with exit status " +
                std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      problem = "Printer command " + arguments_[0] + " was stopped by signal " + std::to_string(WTERMSIG(status));
    }
  }
  // A failure noted by Start or Write counts only when the command left no reason of its own.
  if (problem.empty()) problem = problem_;
  problem_.clear();
  return problem;
}
