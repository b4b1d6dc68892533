#pragma once
// Terminfo entries of the system's database (ncurses-base, ncurses-term), as
// the tests' terminals, and settings read with them.

#include <map>
#include <optional>
#include <string>

#include "platform/terminal/terminal_settings.h"
#include "platform/terminal/terminfo_entry.h"

// The entry of the named terminal in the system's directories only (no
// TERMINFO, no ~/.terminfo); empty when there is none.
std::optional<TerminfoEntry> SystemTerminfo(const std::string& name);

// Settings for these variables, with TERM's entry from the system's database
// and the locale's codeset given (empty: no locale set).
SettingsResult ReadSettingsFor(const std::map<std::string, std::string>& variables,
                               const std::optional<std::string>& localeCodeset = std::nullopt);
