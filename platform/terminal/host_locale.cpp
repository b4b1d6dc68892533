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
  std::optional<std::string> codeset;
  if (std::setlocale(LC_ALL, "") != nullptr) {
    const char* found = nl_langinfo(CODESET);
    codeset = std::string(found ? found : "");
  } else {
    codeset = CodesetOfLocaleName(*name).value_or("");
  }
  std::setlocale(LC_ALL, "C");
  return codeset;
}
