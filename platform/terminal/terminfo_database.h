#pragma once
// Finding a terminal's compiled terminfo entry where ncurses looks for it:
// TERMINFO, ~/.terminfo, the directories of TERMINFO_DIRS (an empty one
// stands for the system's), then /etc/terminfo, /lib/terminfo and
// /usr/share/terminfo, each as dir/<first letter>/<name> or dir/<its hex code>/<name>.

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/terminal_settings.h"
#include "platform/terminal/terminfo_entry.h"

// The directories searched, in order, for the variables the lookup gives.
std::vector<std::string> TerminfoDirectories(const EnvironmentLookup& environment);

// Whether a TERM value can name an entry file: not empty, no '/', not
// starting with '.', printable, short.
bool UsableTerminalName(const std::string& name);

// The entry of the named terminal; empty when no directory has a readable,
// well-formed one.
std::optional<TerminfoEntry> LoadTerminfo(const std::string& name, const std::vector<std::string>& directories);
