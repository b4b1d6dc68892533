/*
 * Picks the terminal's character set from a name and turns characters and code page 437 bytes into
 * what that set can show. CodesetOfLocaleName cuts the codeset out of a locale name,
 * CharsetOfLocale judges it, and both lean on the name table behind CharsetNamed. Cp437TextIn goes
 * from PC byte to Unicode, then through CharsetByteOf to the set's own byte, and falls back on
 * StandInFor. The tables are constant and nothing is kept between calls.
 */
#include "platform/terminal/terminal_charset.h"

#include <array>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

struct CharsetName {
  std::string_view name;  // lower case, without '-', '_', '.' or ' '
  TerminalCharset charset;
};

// Names must be spelled as CharsetNamed folds them, or they can't match. The size must equal the
// number of rows: a spare entry would have an empty name, which an empty or all-punctuation input
// would match.
constexpr std::array<CharsetName, 17> kCharsetNames = {{
    {"utf8", TerminalCharset::Utf8},
    {"iso88591", TerminalCharset::Latin1},
    {"latin1", TerminalCharset::Latin1},
    {"l1", TerminalCharset::Latin1},
    {"iso885915", TerminalCharset::Latin9},
    {"latin9", TerminalCharset::Latin9},
    {"l9", TerminalCharset::Latin9},
    {"ansix341968", TerminalCharset::Ascii},
    {"ascii", TerminalCharset::Ascii},
    {"usascii", TerminalCharset::Ascii},
    {"c", TerminalCharset::Ascii},
    {"posix", TerminalCharset::Ascii},
    {"cp437", TerminalCharset::Cp437},
    {"ibm437", TerminalCharset::Cp437},
    {"437", TerminalCharset::Cp437},
    {"ibmpc", TerminalCharset::Cp437},
    {"pc8", TerminalCharset::Cp437},
}};

// ISO-8859-15 differs from ISO-8859-1 in eight places.
struct Latin9Change {
  std::uint8_t byte;   // the position
  char32_t latin9;     // what ISO-8859-15 has there (ISO-8859-1 has U+00<byte>)
};
constexpr std::array<Latin9Change, 8> kLatin9Changes = {{
    {0xA4, U'\u20AC'}, {0xA6, U'\u0160'}, {0xA8, U'\u0161'}, {0xB4, U'\u017D'},
    {0xB8, U'\u017E'}, {0xBC, U'\u0152'}, {0xBD, U'\u0153'}, {0xBE, U'\u0178'},
}};

// Stand-ins for the code page 437 glyphs outside ASCII, by byte; 0x20..0x7E
// stand for themselves.
constexpr std::array<char, 32> kControlStandIns = {
    ' ', 'o', 'o', '*', '*', '*', '*', '*', '#', 'o', '#', 'o', 'o', '*', '*', '*',
    '>', '<', '|', '!', 'P', 'S', '-', '|', '^', 'v', '>', '<', 'L', '-', '^', 'v',
};
constexpr std::array<char, 128> kUpperStandIns = {
    // 80..9F: accented letters and currency
    'C', 'u', 'e', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'i', 'i', 'i', 'A', 'A',
    'E', 'a', 'A', 'o', 'o', 'o', 'u', 'u', 'y', 'O', 'U', 'c', 'L', 'Y', 'P', 'f',
    // A0..AF
    'a', 'i', 'o', 'u', 'n', 'N', 'a', 'o', '?', '-', '-', '/', '/', '!', '<', '>',
    // B0..DF: shades, line drawing, blocks
    '#', '#', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '=', '+', '+',
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '#', '#', '#', '#', '#',
    // E0..FF: Greek, mathematics
    'a', 's', 'G', 'p', 'S', 's', 'u', 't', 'F', 'O', 'O', 'd', '8', 'f', 'e', 'n',
    '=', '+', '>', '<', '(', ')', '/', '~', 'o', '.', '.', 'v', 'n', '2', '#', ' ',
};

constexpr std::uint8_t kConsoleCsi = 0x9B;

// Only A..Z change, whatever locale the process runs in, so the table lookup can't vary with it.
char Folded(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

}  // namespace

// Folds the name, then looks for an exact match: "ISO_8859-15" becomes "iso885915" and gives
// Latin9.
std::optional<TerminalCharset> CharsetNamed(std::string_view name) {
  std::string folded;
  for (char c : name) {
    if (c == '-' || c == '_' || c == '.' || c == ' ') continue;
    folded.push_back(Folded(c));
  }
  for (const CharsetName& entry : kCharsetNames) {
    if (entry.name == folded) return entry.charset;
  }
  return std::nullopt;
}

// A missing codeset and an empty one differ: nullopt gives UTF-8, while "" is a name the table
// lacks and gives ASCII.
TerminalCharset CharsetOfLocale(const std::optional<std::string>& codeset) {
  if (!codeset) return TerminalCharset::Utf8;
  std::optional<TerminalCharset> named = CharsetNamed(*codeset);
  // A locale does not make a terminal show the PC's own bytes.
  if (!named || *named == TerminalCharset::Cp437) return TerminalCharset::Ascii;
  return *named;
}

std::optional<std::string> CodesetOfLocaleName(std::string_view name) {
  if (name == "C" || name == "POSIX") return std::string("ANSI_X3.4-1968");
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view codeset = name.substr(dot + 1);
  // With no '@', find gives npos and substr keeps the whole rest.
  codeset = codeset.substr(0, codeset.find('@'));
  if (codeset.empty()) return std::nullopt;
  return std::string(codeset);
}

std::optional<std::uint8_t> CharsetByteOf(TerminalCharset charset, char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
  switch (charset) {
    case TerminalCharset::Latin1:
      if (c >= 0xA0 && c <= 0xFF) return static_cast<std::uint8_t>(c);
      return std::nullopt;
    case TerminalCharset::Latin9:
      for (const Latin9Change& change : kLatin9Changes) {
        if (change.latin9 == c) return change.byte;
        // U+00A4 must not fall through to the range check below: byte A4 shows the euro sign in
        // this set. U+00A5, which is not in the table, does fall through and gives A5.
        if (change.byte == c) return std::nullopt;  // replaced in ISO-8859-15
      }
      if (c >= 0xA0 && c <= 0xFF) return static_cast<std::uint8_t>(c);
      return std::nullopt;
    case TerminalCharset::Cp437: {
      std::optional<std::uint8_t> byte = Cp437FromUnicode(c);
      // Below 80h are control codes, taken as such; 9Bh is the console's CSI.
      if (byte && *byte >= 0x80 && *byte != kConsoleCsi) return byte;
      return std::nullopt;
    }
    case TerminalCharset::Utf8:
    case TerminalCharset::Ascii:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<char32_t> CharacterOfCharsetByte(TerminalCharset charset, std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return byte;
  // 80..9F are control codes in the ISO sets but glyphs in code page 437, which therefore passes
  // here and has its own low bytes refused in its case below.
  if (byte < 0xA0 && charset != TerminalCharset::Cp437) return std::nullopt;
  switch (charset) {
    case TerminalCharset::Latin1:
      return byte;
    case TerminalCharset::Latin9:
      for (const Latin9Change& change : kLatin9Changes) {
        if (change.byte == byte) return change.latin9;
      }
      return byte;
    case TerminalCharset::Cp437:
      if (byte < 0x80) return std::nullopt;
      return Cp437ToUnicode(byte);
    case TerminalCharset::Utf8:
    case TerminalCharset::Ascii:
      return std::nullopt;
  }
  return std::nullopt;
}

char StandInFor(std::uint8_t cp437) {
  if (cp437 < 0x20) return kControlStandIns[cp437];
  if (cp437 == 0x7F) return '^';  // the house
  if (cp437 < 0x7F) return static_cast<char>(cp437);
  // The returns above leave only 80..FF, so the index stays within 0..127: C4, a horizontal line,
  // takes entry 68, '-'.
  return kUpperStandIns[cp437 - 0x80];
}

// Byte 82 (e with acute, U+00E9) becomes C3 A9 in UTF-8, E9 in Latin1 and plain 'e' in ASCII.
// Bytes below 80 are copied unchanged, control codes included.
std::string Cp437TextIn(TerminalCharset charset, std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  for (const char c : cp437) {
    // Where char is signed, a byte such as 82 would be negative and pass the test for ASCII below
    // without this cast.
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80 || charset == TerminalCharset::Cp437) {
      text.push_back(c);
    } else if (charset == TerminalCharset::Utf8) {
      AppendUtf8(text, Cp437ToUnicode(byte));
    } else if (const std::optional<std::uint8_t> own = CharsetByteOf(charset, Cp437ToUnicode(byte))) {
      text.push_back(static_cast<char>(*own));
    } else {
      text.push_back(StandInFor(byte));
    }
  }
  return text;
}
