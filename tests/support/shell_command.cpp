/*
 * Runs the command through popen, reads its pipe to the end and takes the status from pclose; a
 * failed popen leaves status -1 and no output.
 */
#include "tests/support/shell_command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

CommandOutcome RunShellCommand(const std::string& command, ShellOutput kept) {
  CommandOutcome outcome;
  // Appended last, the redirections bind to the last command: in "a; b", to b.
  const std::string line = command + (kept == ShellOutput::kOutputAndError ? " 2>&1" : " 2>/dev/null") + " </dev/null";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return outcome;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}
