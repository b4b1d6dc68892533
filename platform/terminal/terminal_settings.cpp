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

// How an entry shows that its terminal reads the disputed keys otherwise than
// xterm. Where F13 (kf13) is ESC [25~, numbered on from F11 and F12, the
// shifted F1 and F2 are that terminal's F11 and F12 and send their codes, as
// on the Linux console and rxvt; the form of F1..F5 tells those two apart.
// xterm's entries give Shift-F1 a code of its own (kf13 is ESC [1;2P).
struct FunctionKeyMark {
  std::uint8_t number;    // n of kfn
  std::string_view sent;  // what the entry says the key sends
};
struct FamilySignature {
  std::array<FunctionKeyMark, 8> marks;  // all of them in the entry
  TerminalFamily family;                 // then the terminal reads the disputed keys so
};
constexpr std::array<FamilySignature, 2> kFamilySignatures = {{
    {{{{1, "\x1b[[A"}, {2, "\x1b[[B"}, {3, "\x1b[[C"}, {4, "\x1b[[D"}, {5, "\x1b[[E"},
       {11, "\x1b[23~"}, {12, "\x1b[24~"}, {13, "\x1b[25~"}}},
     TerminalFamily::Linux},
    {{{{1, "\x1b[11~"}, {2, "\x1b[12~"}, {3, "\x1b[13~"}, {4, "\x1b[14~"}, {5, "\x1b[15~"},
       {11, "\x1b[23~"}, {12, "\x1b[24~"}, {13, "\x1b[25~"}}},
     TerminalFamily::Rxvt},
}};

constexpr std::array<std::uint8_t, 3> kRowChoices = {50, 43, 25};

// xterm's own meta mode (smm), which only xterm and terminals that follow
// it closely name in their entries: they know meta-sends-escape too.
constexpr std::string_view kXtermMetaMode = "\x1b[?1034h";

// Fewer colours than the eight ANSI ones are shown as monochrome.
constexpr std::int32_t kLeastColours = 8;
// From 16 colours on, the bright ones have SGR codes of their own.
constexpr std::int32_t kLeastBrightColours = 16;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool HasMarks(const TerminfoEntry& entry, const FamilySignature& signature) {
  for (const FunctionKeyMark& mark : signature.marks) {
    std::size_t key = static_cast<std::size_t>(TerminfoKey::F1) + mark.number - 1;
    if (KeyOf(entry, key).view() != mark.sent) return false;
  }
  return true;
}

// What the entry says the terminal can do; without an entry, nothing beyond
// what every terminal the viewer runs on has.
void ReadCapabilities(const std::optional<TerminfoEntry>& entry, TerminalSettings& s) {
  if (!entry) {
    s.cursorShapes = false;
    s.alternateScreen = false;
    s.scrollRegion = false;
    s.scrollCounts = false;
    s.deleteCharacters = false;
    s.insertCharacters = false;
    return;
  }
  auto has = [&](TerminfoString cap) { return Has(*entry, cap); };
  s.cursorShapes = has(TerminfoString::Ss);
  s.alternateScreen = has(TerminfoString::Smcup);
  s.scrollCounts = has(TerminfoString::Csr) && has(TerminfoString::Indn) && has(TerminfoString::Rin);
  s.scrollRegion = s.scrollCounts || (has(TerminfoString::Csr) && has(TerminfoString::Ind) && has(TerminfoString::Ri));
  // The writer sends counts: the forms with a parameter must be there.
  s.deleteCharacters = has(TerminfoString::Dch);
  s.insertCharacters = has(TerminfoString::Ich);
  s.lineDrawing = LineDrawingOf(*entry);
  s.keySequences = KeySequencesOf(*entry);
  s.xtermMeta = StringOf(*entry, TerminfoString::Smm).view() == kXtermMetaMode;
  s.family = KeyFamilyOf(*entry);
  s.mouse = has(TerminfoString::Kmous);
}

// VIEWER_MOUSE and VIEWER_MOUSE_LINES over what the entry says.
void ReadMouseSettings(const EnvironmentLookup& environment, SettingsResult& result) {
  TerminalSettings& s = result.settings;
  if (std::optional<std::string> mouse = environment("VIEWER_MOUSE"); mouse && !mouse->empty()) {
    if (*mouse == "0" || *mouse == "1") {
      s.mouse = *mouse == "1";
    } else if (result.error.empty()) {
      result.error = "VIEWER_MOUSE=" + *mouse + " is not 0 or 1; use 0 to leave the mouse to the terminal";
    }
  }
  if (std::optional<std::string> lines = environment("VIEWER_MOUSE_LINES"); lines && !lines->empty()) {
    unsigned value = 0;
    const char* end = lines->data() + lines->size();
    auto [ptr, ec] = std::from_chars(lines->data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1 || value > kMaxWheelLines) {
      if (result.error.empty()) {
        result.error = "VIEWER_MOUSE_LINES=" + *lines + " is not a number of lines from 1 to " +
                       std::to_string(kMaxWheelLines);
      }
    } else {
      s.wheelLines = static_cast<std::uint8_t>(value);
    }
  }
}

}  // namespace

bool TerminalHasColours(const std::optional<TerminfoEntry>& entry, const std::optional<std::string>& colorterm) {
  if (colorterm && !colorterm->empty()) return true;
  return entry && entry->colours >= kLeastColours;
}

bool TerminalHasBrightColours(const std::optional<TerminfoEntry>& entry, const std::optional<std::string>& colorterm) {
  if (colorterm && !colorterm->empty()) return true;
  return entry && entry->colours >= kLeastBrightColours;
}

TerminalFamily KeyFamilyOf(const TerminfoEntry& entry) {
  for (const FamilySignature& signature : kFamilySignatures) {
    if (HasMarks(entry, signature)) return signature.family;
  }
  return TerminalFamily::Xterm;
}

std::string TerminalCannotShowScreen(const std::optional<TerminfoEntry>& entry, const std::optional<std::string>& term) {
  if (!entry || Has(*entry, TerminfoString::Cup)) return "";
  return "the terminal TERM=" + term.value_or("") +
         " cannot move its cursor about the screen, and the document is shown on the whole screen; "
         "run it in a terminal that can (xterm, tmux, screen, the Linux console)";
}

std::uint8_t ChooseScreenRows(AdapterModel adapter, unsigned terminalRows) {
  const AdapterTraits& traits = TraitsOf(adapter);
  for (std::uint8_t rows : kRowChoices) {
    if (rows <= terminalRows && SupportsRows(traits, rows)) return rows;
  }
  return 25;
}

bool TerminalErasesWithBackground(bool entrySaysBce, const std::optional<std::string>& term,
                                  const std::optional<std::string>& sty, const std::optional<std::string>& tmux) {
  std::string termName = term.value_or("");
  // tmux erases with the background whatever TERM it gives (its entries leave bce out).
  if ((tmux && !tmux->empty()) || StartsWith(termName, "tmux")) return true;
  if (sty && !sty->empty()) return termName.find("bce") != std::string::npos;
  return entrySaysBce;
}

SettingsResult ReadTerminalSettings(const EnvironmentLookup& environment, const std::optional<TerminfoEntry>& entry,
                                    const std::optional<std::string>& localeCodeset) {
  SettingsResult result;
  TerminalSettings& s = result.settings;
  std::optional<std::string> term = environment("TERM");
  std::optional<std::string> noColour = environment("NO_COLOR");
  std::optional<std::string> colorterm = environment("COLORTERM");
  bool colours = TerminalHasColours(entry, colorterm) && !(noColour && !noColour->empty());
  s.brightColours = TerminalHasBrightColours(entry, colorterm);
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

  const bool entryBce = entry && entry->backgroundColourErase;
  s.backgroundColourErase = TerminalErasesWithBackground(entryBce, term, environment("STY"), environment("TMUX"));
  if (std::optional<std::string> bce = environment("VIEWER_TERMINAL_BCE"); bce && !bce->empty()) {
    if (*bce == "0" || *bce == "1") {
      s.backgroundColourErase = *bce == "1";
    } else if (result.error.empty()) {
      result.error = "VIEWER_TERMINAL_BCE=" + *bce +
                     " is not 0 or 1; use 1 when the terminal erases with the current background colour, else 0";
    }
  }

  std::string termName = term.value_or("");
  s.linuxConsole = StartsWith(termName, "linux");
  ReadCapabilities(entry, s);
  ReadMouseSettings(environment, result);

  s.charset = CharsetOfLocale(localeCodeset);
  if (std::optional<std::string> charset = environment("VIEWER_CHARSET"); charset && !charset->empty()) {
    if (std::optional<TerminalCharset> named = CharsetNamed(*charset)) {
      s.charset = *named;
    } else if (result.error.empty()) {
      result.error = "VIEWER_CHARSET=" + *charset + " is not a character set; use utf-8, iso-8859-1, iso-8859-15, ascii or cp437";
    }
  }
  return result;
}
