#include "platform/terminal/host_process.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/ascii_case.h"
#include "platform/host/host_dos_path.h"

namespace {

// A handler that ended the process: the code the process ends with once the
// other handlers ran.
struct HandlerEnded {
  int code;  // its exit code
};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCasedChar(a[i]) != UpperCasedChar(b[i])) return false;
  }
  return true;
}

}  // namespace

HostProcess::HostProcess(int argc, char** argv, char** environment) {
  name_ = argc > 0 && argv[0] ? argv[0] : "viewer";
  if (std::size_t slash = name_.rfind('/'); slash != std::string::npos) name_.erase(0, slash + 1);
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

std::optional<int> HostProcess::RunExitHandlers() {
  if (handlersRun_) return std::nullopt;
  handlersRun_ = true;
  inHandlers_ = true;
  // A handler may add handlers or end the process itself; take them out first.
  std::vector<std::function<void()>> handlers = std::move(exitHandlers_);
  exitHandlers_.clear();
  // A handler that ends the process sets the exit code; the rest still run.
  // Only this rare end unwinds, and only out of the one handler.
  std::optional<int> code;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    try {
      (*it)();
    } catch (const HandlerEnded& ended) {
      code = ended.code;
    }
  }
  inHandlers_ = false;
  return code;
}

void HostProcess::Exit(int code, std::string_view reason) {
  if (inHandlers_) throw HandlerEnded{code};
  if (std::optional<int> fromHandler = RunExitHandlers()) code = *fromHandler;
  End(code, reason);
}

void HostProcess::ExitImmediately(int code, std::string_view reason) {
  handlersRun_ = true;  // the handlers stay unrun, also those not reached yet
  End(code, reason);
}

void HostProcess::End(int code, std::string_view reason) {
  // Taken out first: whatever the give-back does, it happens once.
  std::function<void()> giveBack = std::move(giveBack_);
  giveBack_ = nullptr;
  if (giveBack) giveBack();
  std::fflush(stdout);
  if (!reason.empty()) {
    const std::string line = name_ + ": " + std::string(reason) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  std::fflush(nullptr);
  // No unwinding and no destructors: the handlers did what must be done at
  // the end, and the host takes back the rest.
  _exit(code);
}

void HostProcess::SetSignalEndRemoval(std::string_view dosPath, std::optional<std::uint32_t> keepBytes) {
  if (!remover_) return;
  if (dosPath.empty()) {
    remover_("", -1);
    return;
  }
  HostPath host = ToHostPath(dosPath);
  if (host.error != DosError::kNone) return;
  // The handler may run in any directory the process is in by then.
  if (!host.path.empty() && host.path.front() != '/') {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) return;
    host.path = std::string(here) + "/" + host.path;
  }
  remover_(host.path, keepBytes ? static_cast<long long>(*keepBytes) : -1);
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
