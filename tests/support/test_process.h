#pragma once
// A process for tests: arguments, environment and program directory set by
// the test; Exit runs the exit handlers (last added first) and then throws
// ProcessExited{code}, which unwinds to the test; ExitImmediately throws the
// same without running them (exitedImmediately() tells):
//
//   EXPECT_EXIT_CODE(203, windows.OpenWindow(...));   // see test_pc.h

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

struct ProcessExited {
  int code;            // the exit code the program ended with
  std::string reason;  // why, in words, for an end the reader did not ask for; empty otherwise
};

class TestProcess : public Process {
 public:
  const std::vector<std::string>& Arguments() const override { return arguments_; }
  std::optional<std::string> Environment(const std::string& name) const override;
  [[noreturn]] void Exit(int code, std::string_view reason = {}) override;
  [[noreturn]] void ExitImmediately(int code, std::string_view reason = {}) override;
  void AddExitHandler(std::function<void()> handler) override { handlers_.push_back(std::move(handler)); }
  void SetSignalEndRemoval(std::string_view dosPath, std::optional<std::uint32_t> keepBytes = std::nullopt) override {
    signalEndRemoval_ = dosPath;
    signalEndKeep_ = keepBytes;
    if (!dosPath.empty()) signalEndUndos_.push_back({std::string(dosPath), keepBytes});
  }
  std::string ProgramDirectory() const override { return programDirectory_; }

  void SetArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
  void SetEnvironment(const std::string& name, const std::string& value);
  void UnsetEnvironment(const std::string& name);
  void SetProgramDirectory(std::string directory) { programDirectory_ = std::move(directory); }

  std::optional<int> exitCode() const { return exitCode_; }  // set once Exit was called
  std::size_t exitHandlers() const { return handlers_.size(); }  // added and not run
  bool exitedImmediately() const { return immediate_; }  // ended by ExitImmediately
  const std::string& exitReason() const { return reason_; }  // the reason of the first Exit
  const std::string& signalEndRemoval() const { return signalEndRemoval_; }  // the file a signal end deletes
  std::optional<std::uint32_t> signalEndKeep() const { return signalEndKeep_; }  // set: cut to this length instead
  struct SignalEndUndo {
    std::string path;                    // the file
    std::optional<std::uint32_t> keep;   // cut to this length; empty: deleted
    bool operator==(const SignalEndUndo&) const = default;
  };
  const std::vector<SignalEndUndo>& signalEndUndos() const { return signalEndUndos_; }  // every one set, in order

 private:
  std::vector<std::string> arguments_;                  // command line without the program name
  std::map<std::string, std::string> environment_;      // names upper-cased
  std::string programDirectory_;                        // where the program "lives"
  std::vector<std::function<void()>> handlers_;         // exit handlers, in the order added
  std::optional<int> exitCode_;                         // the code of the first Exit
  bool immediate_ = false;                              // that exit skipped the handlers
  std::string reason_;                                  // the reason that exit gave
  std::string signalEndRemoval_;                        // the file a signal end would delete, empty none
  std::optional<std::uint32_t> signalEndKeep_;          // set: it would be cut to this length instead
  std::vector<SignalEndUndo> signalEndUndos_;           // every file set, in order
};
