/*
 * Turns one "key: value" line into a change to BuildSettings. ParseSettingLine splits the line at
 * its first colon, looks the key up in kKeys, notes it in SettingsSeen and calls that entry's
 * handler with the value and its column. The handlers rely on shared readers (Number, YesNo,
 * HexBytes, Text), which check the value and report a bad one to Diagnostics with its position. A
 * refusal reaches the caller through Diagnostics alone. The same SettingsSeen has to be passed for
 * each line of a block, or repeated keys go unnoticed.
 */
#include "docbuild/settings_parser.h"

#include <string_view>

#include "docstore/line_decoder.h"

namespace {

// What a setting's handler gets: its value and where the value starts.
struct SettingValue {
  std::u32string_view text;  // the value, blanks at the end removed
  SourcePosition at;         // column of text[0]
};

using Handler = void (*)(const SettingValue&, BuildSettings&, Diagnostics&);

// Moves at along with each blank dropped in front, so that messages point at the first character
// that counts. For "left-margin:   12" the value arrives as "  12" at column 14, and at ends as
// 16.
std::u32string_view Trimmed(const SettingValue& v, SourcePosition& at) {
  std::u32string_view s = v.text;
  at = v.at;
  while (!s.empty() && s.front() == ' ') {
    s.remove_prefix(1);
    ++at.column;
  }
  return TrimBlanks(s);
}

bool Number(const SettingValue& v, std::uint32_t min, std::uint32_t max, std::uint32_t& out, Diagnostics& diags) {
  SourcePosition at;
  std::u32string_view s = Trimmed(v, at);
  // ReadDecimal already refuses non-digits and numbers past max, which leaves only the lower bound
  // to test here. out is written on success alone, so callers may pass an uninitialised variable
  // if they check the result.
  std::optional<std::uint32_t> n = ReadDecimal(s, max);
  if (!n || *n < min) {
    diags.Error(at, "expected a number " + std::to_string(min) + ".." + std::to_string(max) + ", not \"" +
                        Printable(s) + "\"");
    return false;
  }
  out = *n;
  return true;
}

bool YesNo(const SettingValue& v, bool& out, Diagnostics& diags) {
  SourcePosition at;
  std::u32string_view s = Trimmed(v, at);
  if (Equals(s, "yes") || Equals(s, "no")) {
    out = Equals(s, "yes");
    return true;
  }
  diags.Error(at, "expected yes or no, not \"" + Printable(s) + "\"");
  return false;
}

// count hex bytes of two digits each, separated by blanks.
bool HexBytes(const SettingValue& v, std::uint8_t* out, std::size_t count, Diagnostics& diags) {
  // Bytes go into out as they are read, so after a failure out may already hold the first few.
  SourcePosition at;
  std::u32string_view s = Trimmed(v, at);
  std::size_t got = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    // i counts from the start of the trimmed text, whose column is at. With "1F 2G" at column 14,
    // the second item has i = 3 and is reported at column 17.
    SourcePosition here{at.line, at.column + static_cast<std::uint32_t>(i)};
    std::optional<std::uint8_t> b = ReadHexByte(s.substr(i, j - i));
    if (!b) {
      diags.Error(here, "expected two hex digits, not \"" + Printable(s.substr(i, j - i)) + "\"");
      return false;
    }
    // Tested before the store below, so out is never written past count.
    if (got == count) {
      diags.Error(here, "expected " + std::to_string(count) + " hex bytes, found more");
      return false;
    }
    out[got++] = *b;
    i = j;
    while (i < s.size() && s[i] == ' ') ++i;
  }
  if (got != count) {
    diags.Error(at, "expected " + std::to_string(count) + " hex bytes, found " + std::to_string(got));
    return false;
  }
  return true;
}

template <std::size_t N>
bool Text(const SettingValue& v, PString<N>& out, const char* what, Diagnostics& diags) {
  // The value is not trimmed in front, so extra leading blanks count towards N and are kept. The
  // error points at the first character too many: with N = 10 and a value at column 8, that is
  // column 18.
  if (v.text.size() > N) {
    diags.Error({v.at.line, v.at.column + static_cast<std::uint32_t>(N)},
                std::string(what) + " has " + std::to_string(v.text.size()) + " characters, over " + std::to_string(N));
    return false;
  }
  std::optional<std::string> bytes = PlainCp437(v.text, v.at, diags);
  if (!bytes) return false;
  out.Assign(*bytes);
  return true;
}

void Title(const SettingValue& v, BuildSettings& s, Diagnostics& d) { Text(v, s.title, "the title", d); }
void ColourScheme(const SettingValue& v, BuildSettings& s, Diagnostics& d) {
  std::uint32_t n;
  if (Number(v, 0, 18, n, d)) s.colourScheme = static_cast<std::uint8_t>(n);
}
void OwnColours(const SettingValue& v, BuildSettings& s, Diagnostics& d) { HexBytes(v, s.ownColours, 5, d); }
void MenuColours(const SettingValue& v, BuildSettings& s, Diagnostics& d) {
  // Read into a local pair first, so that a bad second byte leaves both menu colours as they were.
  std::uint8_t c[2];
  if (HexBytes(v, c, 2, d)) {
    s.menuBoxColour = c[0];
    s.menuBarColour = c[1];
  }
}
void MenuStyle(const SettingValue& v, BuildSettings& s, Diagnostics& d) {
  std::uint32_t n;
  if (Number(v, 1, 50, n, d)) s.menuStyle = static_cast<std::uint8_t>(n);
}
void Menu(const SettingValue& v, BuildSettings& s, Diagnostics& d) { YesNo(v, s.menu, d); }
void Heading(const SettingValue& v, BuildSettings& s, Diagnostics& d) {
  // Has to come before Text, which writes to the slot numbered headingCount. The message spells
  // out the limit, so it must change together with kMaxHeadings.
  if (s.headingCount == kMaxHeadings) {
    d.Error(v.at, "at most 3 headings");
    return;
  }
  // The count goes up only on success, so a refused heading's slot is reused by the next one.
  if (Text(v, s.heading[s.headingCount], "a heading", d)) ++s.headingCount;
}
void Info(const SettingValue& v, BuildSettings& s, Diagnostics& d) {
  if (s.infoCount == kMaxInfoLines) {
    d.Error(v.at, "at most 10 info lines");
    return;
  }
  if (Text(v, s.infoLine[s.infoCount], "an info line", d)) ++s.infoCount;
}
void PhraseCoding(const SettingValue& v, BuildSettings& s, Diagnostics& d) { YesNo(v, s.phraseCoding, d); }
void OutputLevel(const SettingValue& v, BuildSettings& s, Diagnostics& d) {
  std::uint32_t n;
  if (Number(v, 0, 3, n, d)) s.outputLevel = static_cast<std::uint8_t>(n);
}
void HiddenChar(const SettingValue& v, BuildSettings& s, Diagnostics& d) {
  std::uint8_t h;
  if (!HexBytes(v, &h, 1, d)) return;
  // h is still local here, so a refused code leaves the earlier hiddenChar in place.
  if (IsEmphasisCode(h) || IsPhraseCode(h) || h == kTab || h == kCR) {
    d.Error(v.at, "the hidden character must not be an emphasis code (03 04 05 06 10 11), a phrase code "
                  "(7F..FE), TAB (09) or CR (0D)");
    return;
  }
  s.hiddenChar = h;
}
void BlockLimit(const SettingValue& v, BuildSettings& s, Diagnostics& d) {
  std::uint32_t n;
  if (Number(v, 1, 65535, n, d)) s.blockLimit = static_cast<std::uint16_t>(n);
}
void LeftMargin(const SettingValue& v, BuildSettings& s, Diagnostics& d) {
  std::uint32_t n;
  if (Number(v, 0, 80, n, d)) s.leftMargin = static_cast<std::uint8_t>(n);
}
void MenuPicture(const SettingValue& v, BuildSettings& s, Diagnostics& d) { YesNo(v, s.menuPicture, d); }

struct KeyEntry {
  std::string_view key;  // the setting's name
  Handler handler;       // reads its value
  bool repeats;          // may be given more than once
};

// An entry's position is its bit in SettingsSeen::keys (title is bit 0, heading bit 6), so the
// 32-bit mask limits the table to 32 entries.
constexpr KeyEntry kKeys[] = {
    {"title", Title, false},           {"colour-scheme", ColourScheme, false},
    {"own-colours", OwnColours, false}, {"menu-colours", MenuColours, false},
    {"menu-style", MenuStyle, false},  {"menu", Menu, false},
    {"heading", Heading, true},        {"info", Info, true},
    {"phrase-coding", PhraseCoding, false}, {"output-level", OutputLevel, false},
    {"hidden-char", HiddenChar, false}, {"block-limit", BlockLimit, false},
    {"left-margin", LeftMargin, false}, {"menu-picture", MenuPicture, false},
};

}  // namespace

bool IsSettingKey(std::string_view key) {
  for (const KeyEntry& k : kKeys)
    if (k.key == key) return true;
  return false;
}

void ParseSettingLine(const SourceRow& row, BuildSettings& settings, SettingsSeen& seen, Diagnostics& diags) {
  std::u32string_view line = row.chars;
  // Only the first colon separates, so "title: A: B" gives the value "A: B".
  std::size_t colon = line.find(U':');
  if (colon == std::u32string_view::npos) {
    diags.Error({row.line, 1}, "expected \"key: value\" or the line --- that ends the settings");
    return;
  }
  std::u32string_view key = line.substr(0, colon);
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    if (!Equals(key, kKeys[i].key)) continue;
    if (!kKeys[i].repeats && (seen.keys >> i & 1)) {
      diags.Error({row.line, 1}, "the setting " + std::string(kKeys[i].key) + " is given twice");
      return;
    }
    // Set before the handler runs, so a key with a refused value still counts as given: after
    // "menu: maybe", a later "menu: yes" is reported as given twice.
    seen.keys |= 1u << i;
    // The value starts after the colon and one blank; blanks at its end do not count.
    std::size_t start = colon + 1;
    if (start < line.size() && line[start] == ' ') ++start;
    // When nothing follows the colon, start equals the line's size; substr allows that and yields
    // an empty value, which the handler then judges.
    std::u32string_view value = line.substr(start);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    // start is a 0-based index and columns are 1-based, hence the + 1.
    kKeys[i].handler({value, {row.line, static_cast<std::uint32_t>(start + 1)}}, settings, diags);
    return;
  }
  diags.Error({row.line, 1}, "unknown setting \"" + Printable(key) + "\"");
}
