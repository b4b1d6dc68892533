#pragma once
// A command line run through the shell with no input, as a reader would run
// a built program: its exit status and what it wrote.

#include <string>

struct CommandOutcome {
  int status = -1;     // exit status; -1 when it did not exit normally
  std::string output;  // what it wrote (see ShellOutput)
};

enum class ShellOutput {
  kOutputOnly,      // standard output; standard error dropped
  kOutputAndError,  // standard output and error together
};

CommandOutcome RunShellCommand(const std::string& command, ShellOutput kept);
