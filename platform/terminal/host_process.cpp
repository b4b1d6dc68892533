#include "platform/terminal/host_process.h"

#include <unistd.h>

#include <climits>

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

HostProcess::HostProcess(int argc, char** argv, char** environment) {
  for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
  for (char** entry = environment; entry && *entry; ++entry) environment_.emplace_back(*entry);
}

std::optional<std::string> HostProcess::Environment(const std::string& name) const {
  // An exact match wins over one that differs in case only.
  std::optional<std::string> caseless;
  for (const std::string& entry : environment_) {
    std::size_t equals = entry.find('=');
    if (equals == std::string::npos) continue;
    std::string_view entryName(entry.data(), equals);
    if (entryName == name) return entry.substr(equals + 1);
    if (!caseless && SameNameIgnoringCase(entryName, name)) caseless = entry.substr(equals + 1);
  }
  return caseless;
}

void HostProcess::RunExitHandlers() {
  if (handlersRun_) return;
  handlersRun_ = true;
  // A handler may add handlers or end the process itself; take them out first.
  std::vector<std::function<void()>> handlers = std::move(exitHandlers_);
  exitHandlers_.clear();
  // A handler that ends the process sets the exit code; the rest still run.
  std::optional<int> code;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    try {
      (*it)();
    } catch (const ProcessExitRequest& exit) {
      if (exit.immediate) throw;
      code = exit.code;
    }
  }
  if (code) throw ProcessExitRequest{*code};
}

void HostProcess::Exit(int code) {
  RunExitHandlers();
  throw ProcessExitRequest{code};
}

void HostProcess::ExitImmediately(int code) {
  handlersRun_ = true;  // whatever unwinds now, the handlers stay unrun
  throw ProcessExitRequest{code, true};
}

void HostProcess::AddExitHandler(std::function<void()> handler) { exitHandlers_.push_back(std::move(handler)); }

std::string HostProcess::ProgramDirectory() const {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  std::string full(path, static_cast<std::size_t>(n));
  std::size_t slash = full.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : full.substr(0, slash);
}
