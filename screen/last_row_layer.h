#pragma once
// A one-key question or notice on the screen's last row, kept there while it
// waits: a resize puts the row as it was on the new last row, the cursor in
// its column. Such a row does not change while it waits, so its cells are
// all the state it has.

#include <array>
#include <cstdint>

#include "screen/keyboard.h"

class LastRowLayer {
 public:
  // Takes the last row (row) as it is now; make it after the row is drawn.
  LastRowLayer(Keyboard& keyboard, WindowStack& windows, std::uint8_t row);

 private:
  Keyboard& keyboard_;    // whose layers hold this one; tells the rows the screen has
  WindowStack& windows_;  // reads and writes the row's cells
  std::array<std::uint8_t, 160> cells_{};  // the row's 80 cells, character and attribute each
  OpenLayer layer_;  // open while this lasts; made last, after the cells it redraws
};
