#pragma once
// What find and repeat keep between commands.

#include <cstdint>

#include "platform/pstring.h"

struct SearchState {
  String80 searchText;             // the text last entered at the find prompt; empty: nothing to repeat
  String80 searchKey;              // searchText with a..z upper-cased: what the lines are compared with
  bool globalSearch = true;        // the range is the whole document (else the current section)
  std::uint16_t searchFrom = 0;    // first line of the range of the last find
  std::uint16_t searchTo = 0;      // last line of the range of the last find
  std::uint16_t searchLine = 1;    // the line being tested
  std::uint16_t resumeLine = 0;    // the line after the last hit, where a repeat starts; 0: no hit yet
};
