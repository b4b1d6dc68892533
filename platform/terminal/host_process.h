#pragma once
// The process on the host: its arguments, its environment (names matched
// without case, as DOS does), its exit handlers and its end.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

// Thrown by HostProcess::Exit after the exit handlers ran; RunInTerminal
// catches it, gives the terminal back and ends with the code.
struct ProcessExitRequest {
  int code = 0;            // the process exit code
  bool immediate = false;  // the exit handlers must not run (ExitImmediately)
};

class HostProcess : public Process {
 public:
  // environment: "NAME=value" entries (as environ holds them).
  HostProcess(int argc, char** argv, char** environment);

  const std::vector<std::string>& Arguments() const override { return arguments_; }
  std::optional<std::string> Environment(const std::string& name) const override;
  [[noreturn]] void Exit(int code) override;
  [[noreturn]] void ExitImmediately(int code) override;
  void AddExitHandler(std::function<void()> handler) override;
  std::string ProgramDirectory() const override;

  // Runs the exit handlers once, last added first (at a normal end too). When
  // a handler ends the process, the others still run and then its code is
  // thrown as ProcessExitRequest. An immediate exit in a handler ends them all.
  void RunExitHandlers();

 private:
  std::vector<std::string> arguments_;               // without the program name
  std::vector<std::string> environment_;             // NAME=value, as at start
  std::vector<std::function<void()>> exitHandlers_;  // in the order added
  bool handlersRun_ = false;                         // they run only once
};
