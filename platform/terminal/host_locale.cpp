#include "platform/terminal/host_locale.h"

#include <langinfo.h>

#include <array>
#include <clocale>

#include "platform/terminal/terminal_charset.h"

namespace {

// In the order they take effect for the character type.
constexpr std::array<const char*, 3> kLocaleVariables = {"LC_ALL", "LC_CTYPE", "LANG"};

}  // namespace

std::optional<std::string> LocaleCodeset(const EnvironmentLookup& environment) {
  std::optional<std::string> name;
  for (const char* variable : kLocaleVariables) {
    std::optional<std::string> value = environment(variable);
    if (value && !value->empty()) {
      name = value;
      break;
    }
  }
  if (!name) return std::nullopt;
  // A name that spells its codeset ("en_GB.UTF-8", "C", "POSIX") is what the
  // locale would report; only a name without one is looked up, and only its
  // character type. Loading a locale maps its files into the process, which
  // a viewer should not pay for at every start.
  if (std::optional<std::string> spelt = CodesetOfLocaleName(*name)) return spelt;
  std::optional<std::string> codeset = std::string();
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* found = nl_langinfo(CODESET);
    codeset = std::string(found ? found : "");
  }
  std::setlocale(LC_CTYPE, "C");
  return codeset;
}
