#include "menus/menu_mouse.h"

#include "menus/menu_layout.h"

namespace {
constexpr std::uint8_t kUpScan = 0x48, kDownScan = 0x50;
}  // namespace

std::uint8_t EntryAt(const MenuLayout& layout, std::uint8_t count, std::uint8_t width, std::uint8_t column,
                     std::uint8_t row) {
  for (std::uint8_t n = 1; n <= count; ++n) {
    const int first = EntryColumn(layout, n);
    if (EntryRow(layout, n) == row && column >= first && column < first + width) return n;
  }
  return 0;
}

MenuPointer MenuMouse(const MenuLayout& layout, std::uint8_t count, std::uint8_t width, MenuPointer now,
                      const MouseEvent& event) {
  MenuPointer next{now.selection, 0, false};
  if (event.action == MouseAction::kWheelDown || event.action == MouseAction::kWheelUp) {
    next.selection = MovedSelection(layout, count, now.selection,
                                    event.action == MouseAction::kWheelDown ? kDownScan : kUpScan);
    return next;
  }
  if (event.action != MouseAction::kClick) return next;
  const std::uint8_t n = EntryAt(layout, count, width, event.column, event.row);
  if (n == 0) return next;
  next.selection = n;
  if (now.clicked == n && now.selection == n) {
    next.open = true;
  } else {
    next.clicked = n;
  }
  return next;
}
