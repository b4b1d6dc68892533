/*
 * Stands in for a process whose end is an exception: both exits record the first code and reason,
 * then throw ProcessExited. Environment names are upper-cased on every access, so "Path" and
 * "PATH" are one variable.
 */
#include "tests/support/test_process.h"

#include "platform/ascii_case.h"

std::optional<std::string> TestProcess::Environment(const std::string& name) const {
  const auto at = environment_.find(UpperCasedText(name));
  if (at == environment_.end()) return std::nullopt;
  return at->second;
}

void TestProcess::SetEnvironment(const std::string& name, const std::string& value) {
  environment_[UpperCasedText(name)] = value;
}

void TestProcess::UnsetEnvironment(const std::string& name) { environment_.erase(UpperCasedText(name)); }

void TestProcess::Exit(int code, std::string_view reason) {
  if (!exitCode_) {
    exitCode_ = code;
    reason_ = reason;
  }
  // Each handler runs once, even if one of them ends the process again.
  auto handlers = std::move(handlers_);
  // A moved-from vector has no promised content; clearing it makes a nested Exit find no handlers.
  handlers_.clear();
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) (*it)();
  // If a handler of Exit(1) calls Exit(2), the exception carries 2 while exitCode() stays 1.
  throw ProcessExited{code, std::string(reason)};
}

void TestProcess::ExitImmediately(int code, std::string_view reason) {
  if (!exitCode_) {
    exitCode_ = code;
    immediate_ = true;
    reason_ = reason;
  }
  throw ProcessExited{code, std::string(reason)};
}
