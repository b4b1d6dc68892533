#pragma once
// Where the document menu puts its entries, and how the arrow keys move the
// selection between them. Pure: numbers in, numbers out.

#include <cstdint>

#include "menus/menu_state.h"

// Three columns leave 22 characters per entry (24 between column starts, less 2).
inline constexpr std::uint8_t kThreeColumnEntryWidth = 22;

// The layout of count entries (1..56) of width characters.
MenuLayout ComputeMenuLayout(std::uint8_t count, std::uint8_t width);

// Screen column and row of entry n (1..count) in the layout.
std::uint8_t EntryColumn(const MenuLayout& layout, std::uint8_t n);
std::uint8_t EntryRow(const MenuLayout& layout, std::uint8_t n);

// The selection after an extended key (its upper-cased scan code) on entry
// selection of count; keys that do not move the bar leave it as it is.
std::uint8_t MovedSelection(const MenuLayout& layout, std::uint8_t count, std::uint8_t selection,
                            std::uint8_t scanCode);
