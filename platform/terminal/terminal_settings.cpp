#include "platform/terminal/terminal_settings.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

struct AdapterName {
  const char* name;     // as VIEWER_ADAPTER spells it
  AdapterModel model;
};

constexpr std::array<AdapterName, 8> kAdapterNames = {{
    {"mda", AdapterModel::Mda},
    {"cga", AdapterModel::Cga},
    {"ega-mono", AdapterModel::EgaMono},
    {"ega", AdapterModel::EgaColour},
    {"mcga-mono", AdapterModel::McgaMono},
    {"mcga", AdapterModel::McgaColour},
    {"vga-mono", AdapterModel::VgaMono},
    {"vga", AdapterModel::VgaColour},
}};

// Terminals without colours, by the start of their TERM.
constexpr std::array<std::string_view, 8> kColourlessTerms = {
    "dumb", "vt52", "vt100", "vt102", "vt220", "vt320", "vt420", "unknown",
};

// The terminals that differ from the xterm family in their function keys.
struct FamilyPrefix {
  std::string_view prefix;  // start of TERM
  TerminalFamily family;
};
constexpr std::array<FamilyPrefix, 3> kFamilies = {{
    {"linux", TerminalFamily::Linux},
    {"rxvt", TerminalFamily::Rxvt},
    {"Eterm", TerminalFamily::Rxvt},
}};

constexpr std::array<std::uint8_t, 3> kRowChoices = {50, 43, 25};

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

bool TerminalHasColours(const std::optional<std::string>& term, const std::optional<std::string>& colorterm) {
  if (colorterm && !colorterm->empty()) return true;
  if (!term || term->empty()) return false;
  if (term->find("-mono") != std::string::npos || EndsWith(*term, "-m")) return false;
  for (std::string_view colourless : kColourlessTerms) {
    if (StartsWith(*term, colourless)) return false;
  }
  return true;
}

std::uint8_t ChooseScreenRows(AdapterModel adapter, unsigned terminalRows) {
  const AdapterTraits& traits = TraitsOf(adapter);
  for (std::uint8_t rows : kRowChoices) {
    if (rows <= terminalRows && SupportsRows(traits, rows)) return rows;
  }
  return 25;
}

bool TerminalErasesWithBackground(const std::optional<std::string>& term, const std::optional<std::string>& sty) {
  std::string termName = term.value_or("");
  if (termName.find("bce") != std::string::npos || StartsWith(termName, "tmux")) return true;
  return !sty || sty->empty();
}

SettingsResult ReadTerminalSettings(const EnvironmentLookup& environment) {
  SettingsResult result;
  TerminalSettings& s = result.settings;
  std::optional<std::string> term = environment("TERM");
  std::optional<std::string> noColour = environment("NO_COLOR");
  bool colours = TerminalHasColours(term, environment("COLORTERM")) && !(noColour && !noColour->empty());
  s.adapter = colours ? AdapterModel::VgaColour : AdapterModel::Mda;

  if (std::optional<std::string> wanted = environment("VIEWER_ADAPTER"); wanted && !wanted->empty()) {
    bool found = false;
    for (const AdapterName& entry : kAdapterNames) {
      if (Lower(*wanted) == entry.name) {
        s.adapter = entry.model;
        found = true;
      }
    }
    if (!found) {
      result.error = "VIEWER_ADAPTER=" + *wanted +
                     " is not an adapter; use mda, cga, ega-mono, ega, mcga-mono, mcga, vga-mono or vga";
    }
  }
  s.initialMode = TraitsOf(s.adapter).defaultTextMode;

  if (std::optional<std::string> timeout = environment("VIEWER_ESC_TIMEOUT_MS"); timeout && !timeout->empty()) {
    unsigned value = 0;
    const char* end = timeout->data() + timeout->size();
    auto [ptr, ec] = std::from_chars(timeout->data(), end, value);
    if (ec != std::errc() || ptr != end || value > kMaxEscTimeoutMs) {
      if (result.error.empty()) {
        result.error = "VIEWER_ESC_TIMEOUT_MS=" + *timeout + " is not a number of milliseconds from 0 to " +
                       std::to_string(kMaxEscTimeoutMs);
      }
    } else {
      s.escTimeoutMs = value;
    }
  }

  s.backgroundColourErase = TerminalErasesWithBackground(term, environment("STY"));
  if (std::optional<std::string> bce = environment("VIEWER_TERMINAL_BCE"); bce && !bce->empty()) {
    if (*bce == "0" || *bce == "1") {
      s.backgroundColourErase = *bce == "1";
    } else if (result.error.empty()) {
      result.error = "VIEWER_TERMINAL_BCE=" + *bce +
                     " is not 0 or 1; use 1 when the terminal erases with the current background colour, else 0";
    }
  }

  std::string termName = term.value_or("");
  for (const FamilyPrefix& entry : kFamilies) {
    if (StartsWith(termName, entry.prefix)) s.family = entry.family;
  }
  s.linuxConsole = StartsWith(termName, "linux");
  s.cursorShapes = !s.linuxConsole && colours;
  return result;
}
