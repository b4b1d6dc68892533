#pragma once
// The process on the host: its arguments, its environment (names matched
// without case, as DOS does), its exit handlers and its end. The end does not
// unwind: the handlers run, the terminal is given back, the reason (if any)
// is written, and the process ends at once with its code.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

class HostProcess final : public Process {
 public:
  // environment: "NAME=value" entries (as environ holds them).
  HostProcess(int argc, char** argv, char** environment);

  const std::vector<std::string>& Arguments() const override { return arguments_; }
  std::optional<std::string> Environment(const std::string& name) const override;
  [[noreturn]] void Exit(int code, std::string_view reason = {}) override;
  [[noreturn]] void ExitImmediately(int code, std::string_view reason = {}) override;
  void AddExitHandler(std::function<void()> handler) override;
  void SetSignalEndRemoval(std::string_view dosPath, std::optional<std::uint32_t> keepBytes = std::nullopt) override;
  std::string ProgramDirectory() const override;

  // What gives the terminal back at the end, after the handlers and before
  // the reason is written (the terminal's owner sets it once it is taken).
  void SetGiveBack(std::function<void()> giveBack) { giveBack_ = std::move(giveBack); }
  // What takes the host path of the file a signal end deletes (the signal
  // handlers' owner sets it); empty path: none.
  // keepBytes -1: delete the file; else cut it to that length.
  void SetSignalRemover(std::function<void(const std::string& hostPath, long long keepBytes)> remover) {
    remover_ = std::move(remover);
  }
  // The program's name as the reason's line starts with it.
  const std::string& name() const { return name_; }

  // Runs the exit handlers once, last added first (at a normal end too). When
  // a handler ends the process, the others still run and its code is the one
  // the process ends with; an immediate exit in a handler ends them all.
  // Returns that code when a handler gave one.
  std::optional<int> RunExitHandlers();

 private:
  // Gives the terminal back, writes the reason, ends the process.
  [[noreturn]] void End(int code, std::string_view reason);

  std::string name_;                                 // the program's file name, without directories
  std::vector<std::string> arguments_;               // without the program name
  std::vector<std::string> environment_;             // NAME=value, as at start
  std::vector<std::function<void()>> exitHandlers_;  // in the order added
  std::function<void()> giveBack_;                   // gives the terminal back; empty when not taken
  std::function<void(const std::string&, long long)> remover_;  // hands the signal handlers the file to delete
  bool handlersRun_ = false;                         // they run only once
  bool inHandlers_ = false;                          // the handlers are running now
};
