/*
 * Saves the cells of one row when made and, on a redraw, writes them to whichever row is then the
 * last, with the cursor in its old column.
 */
#include "screen/last_row_layer.h"

namespace {
constexpr std::uint8_t kColumns = 80;
}

LastRowLayer::LastRowLayer(Keyboard& keyboard, WindowStack& windows, std::uint8_t row)
    : keyboard_(keyboard),
      windows_(windows),
      layer_(
          keyboard.layers(),
          [this] {
            const std::uint8_t row = keyboard_.ScreenRows();
            windows_.RestoreRect(1, row, kColumns, row, cells_.data());
          },
          [this] { windows_.PlaceCursor(windows_.GetCursorState().column, keyboard_.ScreenRows()); }) {
  windows_.SaveRect(1, row, kColumns, row, cells_.data());
}
