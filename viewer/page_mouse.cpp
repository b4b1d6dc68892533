/*
 * Turns mouse events into view moves or keys. The wheel moves the view at once through Navigation,
 * while a click on a hint gives back a key for the caller to dispatch. Hints are looked up in the
 * characters read from the screen, so what counts is what the row shows, including a section name
 * lying over a hint.
 */
#include "viewer/page_mouse.h"

#include <algorithm>

#include "platform/screen_geometry.h"

std::optional<HintKey> PageMouse::Handle(const MouseEvent& event) {
  if (event.action == MouseAction::kWheelDown || event.action == MouseAction::kWheelUp) {
    // Single steps, so the limits in LineDown and LineUp hold for each.
    for (std::uint8_t i = 0; i < event.lines; ++i) {
      if (event.action == MouseAction::kWheelDown) nav_.LineDown();
      else nav_.LineUp();
    }
    return std::nullopt;
  }
  if (event.action != MouseAction::kClick) return std::nullopt;
  const ViewerState& run = context_.run;
  if (event.row == 1) {
    // Only the hints at the right end: the title and the section name are text.
    const String255 hints = TitleRowHints(run.header, run.helpFound);
    const int first = static_cast<int>(kScreenColumns) + 1 - static_cast<int>(hints.size());
    // 20 characters of hints start at column 61. A title of 70 pushes them to 71, and the larger
    // value is taken.
    const std::uint8_t firstColumn = static_cast<std::uint8_t>(std::max(first, 1 + static_cast<int>(run.header.title.size())));
    return KeyHintAt(RowText(1).view(), event.column, firstColumn);
  }
  if (event.row == run.screenRows) return KeyHintAt(RowText(run.screenRows).view(), event.column);
  return std::nullopt;
}

String255 PageMouse::RowText(std::uint8_t row) {
  String255 text;
  for (std::uint8_t col = 1; col <= kScreenColumns; ++col) text.Append(static_cast<char>(context_.windows.ReadCharAt(col, row)));
  return text;
}
