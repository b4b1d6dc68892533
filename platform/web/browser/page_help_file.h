#pragma once
// The HELP.DOC that a page carries (the programs' own, built in).

#include <string_view>

std::string_view PageHelpFile();
