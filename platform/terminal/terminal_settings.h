#pragma once
// The settings a reader gives through the environment, what the terminal's
// terminfo entry says it can do, and the locale's character set: the adapter
// to model, the Esc timeout, the terminal family for the disputed key codes,
// the operations the writer may use, the terminal's own key sequences and the
// character set glyphs and typed characters go in. A capability the entry
// lacks (or a missing entry) gets the plainest form.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/mouse_event.h"
#include "platform/pc/adapters.h"
#include "platform/terminal/glyph_encoding.h"
#include "platform/terminal/key_parser.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminfo_entry.h"
#include "platform/terminal/terminfo_keys.h"

inline constexpr unsigned kDefaultEscTimeoutMs = 50;
inline constexpr unsigned kMaxEscTimeoutMs = 5000;

struct TerminalSettings {
  AdapterModel adapter = AdapterModel::VgaColour;  // the display the PC has
  std::uint8_t initialMode = 3;                    // its video mode at power-on
  unsigned escTimeoutMs = kDefaultEscTimeoutMs;    // how long an Esc waits for the rest of a sequence
  TerminalFamily family = TerminalFamily::Xterm;   // how to read ESC [23~ and ESC [24~ (from the entry's keys)
  bool cursorShapes = true;                        // DECSCUSR is understood (Ss)
  bool linuxConsole = false;                       // the Linux console: an SGR 90..97 foreground stays bold
  bool brightColours = true;                       // 16 colours or more: SGR 90..97 and 100..107 are understood
  bool backgroundColourErase = true;               // erased cells take the current background (bce)
  bool alternateScreen = true;                     // smcup: else the screen is cleared on the way out
  bool scrollRegion = true;                        // csr with ind and ri: scrolls are replayed
  bool scrollCounts = true;                        // indn and rin: SU and SD scroll n lines at once
  bool deleteCharacters = true;                    // dch: characters are deleted within a row
  bool insertCharacters = true;                    // ich: blanks are inserted within a row
  bool xtermMeta = false;                          // xterm-like (smm is xterm's): meta-sends-escape can be switched on
  TerminalCharset charset = TerminalCharset::Utf8;  // what glyphs and typed characters go in
  LineDrawing lineDrawing;                         // the terminal's alternate character set (acsc)
  KeySequences keySequences;                       // the key sequences of the terminal's entry
  bool mouse = false;                              // mouse reporting is asked for (the entry's kmous, VIEWER_MOUSE)
  std::uint8_t wheelLines = kDefaultWheelLines;    // lines a wheel step moves the page (VIEWER_MOUSE_LINES)
};

// Looks a variable up; empty when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

struct SettingsResult {
  TerminalSettings settings;  // what to use
  std::string error;          // not empty: a setting is wrong, the text says which
};

// VIEWER_ADAPTER (mda, cga, ega-mono, ega, mcga-mono, mcga, vga-mono, vga),
// VIEWER_ESC_TIMEOUT_MS, VIEWER_TERMINAL_BCE (0 or 1), VIEWER_CHARSET,
// VIEWER_MOUSE (0 or 1), VIEWER_MOUSE_LINES (1..10), TERM,
// COLORTERM, NO_COLOR, STY, TMUX; entry is TERM's terminfo entry (empty when
// there is none); localeCodeset the locale's character set (empty when no
// locale is set at all).
SettingsResult ReadTerminalSettings(const EnvironmentLookup& environment, const std::optional<TerminfoEntry>& entry,
                                    const std::optional<std::string>& localeCodeset);

// Whether the terminal erases with the current background colour (bce), when
// VIEWER_TERMINAL_BCE does not say: as its entry says, except that tmux does
// (TMUX is set, or TERM is tmux's own) and GNU screen (STY is set) does not
// unless its TERM names bce.
bool TerminalErasesWithBackground(bool entrySaysBce, const std::optional<std::string>& term,
                                  const std::optional<std::string>& sty, const std::optional<std::string>& tmux);

// Whether the entry (and COLORTERM) describe a terminal with colours: 8 or more.
bool TerminalHasColours(const std::optional<TerminfoEntry>& entry, const std::optional<std::string>& colorterm);

// Whether the terminal has the bright colours of SGR 90..97 and 100..107: its
// entry has 16 colours or more, or COLORTERM names a terminal of direct colours.
bool TerminalHasBrightColours(const std::optional<TerminfoEntry>& entry, const std::optional<std::string>& colorterm);

// How the terminal of this entry sends the keys terminals disagree on (see
// TerminalFamily): as the Linux console or rxvt where its function keys are
// numbered as theirs, else as xterm.
TerminalFamily KeyFamilyOf(const TerminfoEntry& entry);

// Why the terminal cannot show the screen, in words for the reader; empty
// when it can. An entry without cursor addressing (cup), such as dumb's,
// says the terminal can only write on from where it is. A name without an
// entry (entry empty) is taken as the plain ANSI terminal, which can.
std::string TerminalCannotShowScreen(const std::optional<TerminfoEntry>& entry, const std::optional<std::string>& term);

// The most text rows (50, 43, 25) that both the adapter and the terminal can show.
std::uint8_t ChooseScreenRows(AdapterModel adapter, unsigned terminalRows);
