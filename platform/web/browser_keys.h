#pragma once
// A browser's key event as the PC keyboard reports it: the DOM's key name
// (KeyboardEvent.key) and its modifiers become a BIOS key through the same
// PC key table the terminal's keys go through (platform/terminal/pc_keys).

#include <optional>
#include <string_view>

#include "platform/keyboard_bios.h"

// Modifier bits as the page passes them (the PC key table's own bits).
inline constexpr unsigned kBrowserShift = 1;
inline constexpr unsigned kBrowserAlt = 2;
inline constexpr unsigned kBrowserCtrl = 4;

// The BIOS key for a key event; empty for a key the PC has not (a lone
// modifier, a dead key, a character outside ASCII) and for the few keys the
// page leaves to the browser (Ctrl-C to copy, Ctrl-F to find, F5 to reload
// and the like), which the page then lets the browser have.
std::optional<BiosKey> BiosKeyOfBrowserKey(std::string_view key, unsigned modifiers);
