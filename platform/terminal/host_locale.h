#pragma once
// The character set of the reader's locale, as terminal programs find it
// (setlocale and nl_langinfo(CODESET)). The program itself keeps the C
// locale afterwards: its text is code page 437 bytes, which the locale's
// character classes must not touch.

#include <optional>
#include <string>

#include "platform/terminal/terminal_settings.h"

// The locale's codeset; empty when no locale is set at all (LC_ALL, LC_CTYPE
// and LANG unset or empty). The codeset a locale's name spells is taken as
// it stands; a name without one is looked up in the system's locales, and
// one this system does not have gives "" (unknown).
std::optional<std::string> LocaleCodeset(const EnvironmentLookup& environment);
