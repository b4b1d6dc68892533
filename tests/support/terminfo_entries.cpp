/*
 * Loads terminal entries and settings from given values instead of the test runner's own
 * environment, so results do not depend on the terminal the tests run in.
 */
#include "tests/support/terminfo_entries.h"

#include "platform/terminal/terminfo_database.h"

std::optional<TerminfoEntry> SystemTerminfo(const std::string& name) {
  // Every variable is reported as unset, which leaves only the system's directories.
  return LoadTerminfo(name, TerminfoDirectories([](const char*) -> std::optional<std::string> { return std::nullopt; }));
}

SettingsResult ReadSettingsFor(const std::map<std::string, std::string>& variables,
                               const std::optional<std::string>& localeCodeset) {
  auto term = variables.find("TERM");
  std::optional<TerminfoEntry> entry = term == variables.end() ? std::nullopt : SystemTerminfo(term->second);
  return ReadTerminalSettings(
      [&](const char* name) -> std::optional<std::string> {
        auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
      },
      entry, localeCodeset);
}
