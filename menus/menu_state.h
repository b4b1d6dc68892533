#pragma once
// What the document menu, the help viewer and the info box keep between
// commands. The selection and the entry width stay in the viewer's state,
// where start-up sets them.

#include <cstdint>

#include "screen/screen_output.h"

// Where the entries of the document menu stand: one, two or three columns.
struct MenuLayout {
  std::uint8_t columns = 1;             // 1, 2 or 3
  std::uint8_t firstColumnEntries = 0;  // h: entries in the first column
  std::uint8_t secondColumnEnd = 0;     // k: last entry of the second column (two columns: the count)
  std::uint8_t firstRow = 0;            // R: the row above the first entry of every column
  std::uint8_t startColumn[3] = {0, 0, 0};  // screen column of each column's entries
};

// The menu's colours, chosen when it opens.
struct MenuColours {
  std::uint8_t fg = 15;         // normal foreground of the whole menu screen
  std::uint8_t bg = 0;          // normal background
  CellAttr highlight = 0x70;    // the selection bar
};

struct MenuState {
  MenuLayout layout;            // the layout the menu was last drawn with
  MenuColours colours;          // the colours of the menu now open (or last open)
  std::uint8_t exitKey = 0;     // how the menu was last left: 0 an entry was chosen, 27 cancelled with C
};
