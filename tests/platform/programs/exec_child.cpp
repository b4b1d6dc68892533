// A program the program-execution tests run. EXEC_CHILD_OUT names the file it
// reports into; EXEC_CHILD_MODE says what it does:
//   args (or unset): writes each argv entry followed by a NUL byte, then
//     "ENV=" and the value of EXEC_CHILD_TAG, and ends with code 7;
//   signal: ends by SIGTERM;
//   terminal: reports what it was given (terminal modes, foreground, signal
//     actions and mask, stty -g), shows "CHILD RUNNING", reads one line from
//     the terminal and reports it; a SIGCONT adds "continued" to the report
//     and, with EXEC_CHILD_END_ON_CONTINUE set, ends the program at once.

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int reportFd = -1;

void Append(const std::string& text) {
  ssize_t ignored = write(reportFd, text.data(), text.size());
  (void)ignored;
}

bool endOnContinue = false;

void OnContinue(int) {
  static const char kText[] = "continued\n";
  ssize_t ignored = write(reportFd, kText, sizeof kText - 1);
  (void)ignored;
  if (endOnContinue) _exit(0);
}

std::string SignalActions() {
  for (int number = 1; number < 32; ++number) {
    if (number == SIGKILL || number == SIGSTOP) continue;
    struct sigaction action {};
    sigaction(number, nullptr, &action);
    if (action.sa_handler != SIG_DFL) return "not default: " + std::to_string(number);
  }
  return "default";
}

std::string SignalMask() {
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  for (int number = 1; number < 32; ++number) {
    if (sigismember(&mask, number)) return "blocked: " + std::to_string(number);
  }
  return "empty";
}

std::string SttySettings() {
  std::string text;
  if (FILE* pipe = popen("stty -g", "r")) {
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

int Terminal() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  Append("pid=" + std::to_string(getpid()) + "\n");
  Append(std::string("icanon=") + ((modes.c_lflag & ICANON) ? "1" : "0") +
         " echo=" + ((modes.c_lflag & ECHO) ? "1" : "0") + " isig=" + ((modes.c_lflag & ISIG) ? "1" : "0") + "\n");
  Append(std::string("foreground=") + (tcgetpgrp(STDIN_FILENO) == getpgrp() ? "1" : "0") + "\n");
  Append("signals=" + SignalActions() + "\n");
  Append("mask=" + SignalMask() + "\n");
  Append("stty=" + SttySettings());
  struct sigaction onContinue {};
  onContinue.sa_handler = OnContinue;
  sigemptyset(&onContinue.sa_mask);
  onContinue.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &onContinue, nullptr);
  Append("ready\n");
  std::printf("CHILD RUNNING\nType a line: ");
  std::fflush(stdout);
  std::string line;
  char c;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0) continue;  // interrupted
    if (n == 0 || c == '\n') break;
    line += c;
  }
  Append("line=" + line + "\n");
  std::printf("CHILD DONE\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = std::getenv("EXEC_CHILD_OUT");
  if (!out) return 2;
  reportFd = open(out, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (reportFd < 0) return 2;
  const char* mode = std::getenv("EXEC_CHILD_MODE");
  std::string wanted = mode ? mode : "args";
  endOnContinue = std::getenv("EXEC_CHILD_END_ON_CONTINUE") != nullptr;
  if (wanted == "signal") raise(SIGTERM);
  if (wanted == "terminal") return Terminal();
  for (int i = 0; i < argc; ++i) {
    Append(argv[i]);
    Append(std::string(1, '\0'));
  }
  const char* tag = std::getenv("EXEC_CHILD_TAG");
  Append(std::string("ENV=") + (tag ? tag : "(unset)"));
  return 7;
}
