#pragma once
// The PC keyboard as the BIOS reports it: character and scan code of every key
// a terminal can send, plain and with Shift, Ctrl or Alt.

#include <cstdint>
#include <optional>

#include "platform/keyboard_bios.h"

enum class PcKey : std::uint8_t {
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  Tab, Enter, Backspace, Escape,
};
inline constexpr int kPcKeyCount = static_cast<int>(PcKey::Escape) + 1;

// Modifier bits, as xterm counts them in its modifier parameter minus one.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kAlt = 2;
inline constexpr unsigned kCtrl = 4;

// The BIOS key for key with the given modifiers; Alt wins over Ctrl, Ctrl over Shift.
BiosKey PcKeyWith(PcKey key, unsigned modifiers);

// A printable ASCII character (20h..7Eh) with the scan code of its key on a US keyboard.
std::optional<BiosKey> CharacterKey(std::uint8_t ascii);

// What the PC gives for a control byte 00h..1Fh or 7Fh from the terminal.
std::optional<BiosKey> ControlKey(std::uint8_t byte);

// Alt held with a printable ASCII key: character 0 and the key's scan code
// (Alt with the top-row digits, minus and equals has its own codes 78h..83h).
std::optional<BiosKey> AltCharacterKey(std::uint8_t ascii);
