#pragma once
// The key sequences a terminal's terminfo entry names (kcuu1, khome, kf1..kf60
// and the rest) as PC keys: kf13..kf24 are Shift with F1..F12, kf25..kf36
// Ctrl, kf37..kf48 Ctrl and Shift, kf49..kf60 Alt, as ncurses counts them.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/keyboard_bios.h"
#include "platform/terminal/terminfo_entry.h"

struct KeySequence {
  TerminfoKeyBytes bytes;  // what the terminal sends, starting with Esc
  BiosKey key;             // the PC key it stands for
};

struct KeySequences {
  std::array<KeySequence, kTerminfoKeys> entries{};  // the first `count` are used
  std::uint8_t count = 0;                            // sequences in use
};

// The entry's key sequences that begin with Esc and have more after it (a
// single control byte is read as that control key).
KeySequences KeySequencesOf(const TerminfoEntry& entry);
