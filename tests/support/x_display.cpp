/*
 * Runs an Xvfb server and the programs shown on it as child processes, each leading a process
 * group of its own so that one signal reaches its children too. The constructor leaves either the
 * display in name_ or a reason in missing_. The other functions put name_ in front of their
 * commands as DISPLAY, so they need a server that came up. The destructor ends the started
 * programs before the server they draw on.
 */
#include "tests/support/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/tmux_server.h"

extern char** environ;

namespace {

bool OnPath(const std::string& program) {
  return Shell("command -v " + ShellQuote(program) + " >/dev/null 2>&1 && echo yes") == "yes\n";
}

// Ends a process group and waits for its leader.
void End(pid_t pid) {
  // server_ stays -1 when nothing was spawned; negated, that would signal process 1, and 0 would
  // signal the test's own group.
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

XDisplay::XDisplay() {
  for (const char* program : {"Xvfb", "xterm", "xdotool"}) {
    if (!OnPath(program)) {
      missing_ = std::string(program) + " is not installed (.ci/install-deps installs it)";
      return;
    }
  }
  int ready[2];
  if (pipe(ready) != 0) {
    missing_ = "no pipe for Xvfb";
    return;
  }
  // -displayfd: the server picks a free display and writes its number when
  // it takes clients; -noreset: it keeps its state between clients.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child sees the pipe's write end as descriptor 3, the number handed to -displayfd.
  posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's pid its group id, which is why End can signal -pid.
  posix_spawnattr_setpgroup(&attributes, 0);
  const char* argv[] = {"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "1024x768x24", nullptr};
  const int spawned = posix_spawnp(&server_, "Xvfb", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // With this copy left open, a server that dies early would give no end of file to the read
  // below.
  close(ready[1]);
  if (spawned != 0) {
    server_ = -1;
    close(ready[0]);
    missing_ = "Xvfb did not start";
    return;
  }
  std::string number;
  pollfd in{ready[0], POLLIN, 0};
  // Reads up to the newline: "99\n" gives "99", and name_ becomes ":99".
  while (poll(&in, 1, 10000) > 0) {
    char c;
    if (read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (number.empty()) {
    missing_ = "Xvfb gave no display within 10 seconds";
    return;
  }
  name_ = ":" + number;
}

XDisplay::~XDisplay() {
  for (pid_t pid : started_) End(pid);
  End(server_);
}

void XDisplay::Start(const std::string& command) {
  // exec puts a simple command in the shell's place, so the pid kept is the program's own.
  const std::string line = "DISPLAY=" + name_ + " exec " + command;
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ) == 0) {
    started_.push_back(pid);
  }
  posix_spawnattr_destroy(&attributes);
}

std::string XDisplay::Run(const std::string& command) const { return Shell("DISPLAY=" + name_ + " " + command); }
