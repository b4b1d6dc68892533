#pragma once
// What find and repeat keep between commands.

#include <cstdint>

#include "platform/pstring.h"

struct SearchState {
  String255 searchText;          // the last text searched for; empty: nothing to repeat
  bool globalSearch = true;      // find searches the whole document (else the current section)
  std::uint16_t searchLine = 1;  // line where the next find starts
};
