#pragma once
// The mouse in the document menu: the wheel moves the bar as Down and Up do,
// a click on an entry moves the bar there, and a second click on the entry
// the bar was moved to by a click (a double click among them) opens it, as
// Enter does. A click elsewhere does nothing. Pure: layout and event in.

#include <cstdint>

#include "menus/menu_state.h"
#include "platform/mouse_event.h"

// The entry (1..count) whose bar covers the cell, 0 for none.
std::uint8_t EntryAt(const MenuLayout& layout, std::uint8_t count, std::uint8_t width, std::uint8_t column,
                     std::uint8_t row);

struct MenuPointer {
  std::uint8_t selection = 1;  // the bar
  std::uint8_t clicked = 0;    // the entry the last click put the bar on; 0 after anything else
  bool open = false;           // the event opens the selected entry
};

MenuPointer MenuMouse(const MenuLayout& layout, std::uint8_t count, std::uint8_t width, MenuPointer now,
                      const MouseEvent& event);
