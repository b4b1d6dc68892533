#pragma once
// The settings a reader gives through the environment, and what the terminal
// itself tells (TERM, NO_COLOR, STY): the adapter to model, the Esc timeout, the
// terminal family for the disputed key codes, whether cursor shapes work and
// whether erased cells take the current background colour.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/pc/adapters.h"
#include "platform/terminal/key_parser.h"

inline constexpr unsigned kDefaultEscTimeoutMs = 50;
inline constexpr unsigned kMaxEscTimeoutMs = 5000;

struct TerminalSettings {
  AdapterModel adapter = AdapterModel::VgaColour;  // the display the PC has
  std::uint8_t initialMode = 3;                    // its video mode at power-on
  unsigned escTimeoutMs = kDefaultEscTimeoutMs;    // how long an Esc waits for the rest of a sequence
  TerminalFamily family = TerminalFamily::Xterm;   // how to read ESC [23~ and ESC [24~
  bool cursorShapes = true;                        // DECSCUSR is understood
  bool linuxConsole = false;                       // no alternate screen: clear on the way out
  bool backgroundColourErase = true;               // erased cells take the current background (bce)
};

// Looks a variable up; empty when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

struct SettingsResult {
  TerminalSettings settings;  // what to use
  std::string error;          // not empty: a setting is wrong, the text says which
};

// VIEWER_ADAPTER (mda, cga, ega-mono, ega, mcga-mono, mcga, vga-mono, vga),
// VIEWER_ESC_TIMEOUT_MS, VIEWER_TERMINAL_BCE (0 or 1), TERM, COLORTERM,
// NO_COLOR, STY.
SettingsResult ReadTerminalSettings(const EnvironmentLookup& environment);

// Whether the terminal erases with the current background colour (bce), when
// VIEWER_TERMINAL_BCE does not say: yes, except in GNU screen (STY is set)
// unless its TERM names bce or TERM is tmux's own (tmux running inside screen).
bool TerminalErasesWithBackground(const std::optional<std::string>& term, const std::optional<std::string>& sty);

// Whether TERM (and COLORTERM) describe a terminal with colours.
bool TerminalHasColours(const std::optional<std::string>& term, const std::optional<std::string>& colorterm);

// The most text rows (50, 43, 25) that both the adapter and the terminal can show.
std::uint8_t ChooseScreenRows(AdapterModel adapter, unsigned terminalRows);
