#pragma once
// The viewer's process in a page: its command line from the page's address,
// no environment (no PATH: the one disk's current directory is all), and an
// end that shows the "ended" screen and stops the program where it stands.

#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/web/browser/browser_screen.h"

class BrowserProcess : public Process {
 public:
  BrowserProcess(std::vector<std::string> arguments, BrowserScreen& screen)
      : arguments_(std::move(arguments)), screen_(screen) {}

  const std::vector<std::string>& Arguments() const override { return arguments_; }
  std::optional<std::string> Environment(const std::string&) const override { return std::nullopt; }
  [[noreturn]] void Exit(int code, std::string_view reason = {}) override;
  [[noreturn]] void ExitImmediately(int code, std::string_view reason = {}) override;
  void AddExitHandler(std::function<void()> handler) override { handlers_.push_back(std::move(handler)); }
  void SetSignalEndRemoval(std::string_view, std::optional<std::uint32_t>) override {}  // a page ends by no signal
  std::string ProgramDirectory() const override { return {}; }

 private:
  [[noreturn]] void End(int code, std::string_view reason);
  std::vector<std::string> arguments_;
  BrowserScreen& screen_;
  std::vector<std::function<void()>> handlers_;
  bool ending_ = false;  // the handlers are running or ran
};
