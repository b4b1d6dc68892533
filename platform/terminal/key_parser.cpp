#include "platform/terminal/key_parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/pc_keys.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;

ParseResult Key(BiosKey key, std::size_t consumed) {
  ParseResult r;
  r.outcome = ParseOutcome::Key;
  r.key = key;
  r.consumed = consumed;
  return r;
}
ParseResult NeedMore() { return ParseResult{}; }
ParseResult Rejected(std::size_t consumed) {
  ParseResult r;
  r.outcome = ParseOutcome::Rejected;
  r.consumed = consumed;
  return r;
}
ParseResult Mouse(MouseReport report, std::size_t consumed) {
  ParseResult r;
  r.outcome = ParseOutcome::Mouse;
  r.consumed = consumed;
  r.mouse = report;
  return r;
}

struct FinalKey {
  std::uint8_t final;    // the sequence's last byte
  PcKey key;             // the key it stands for
  unsigned modifiers;    // modifiers the sequence itself implies
};

// ESC [ <params> <final>
constexpr std::array<FinalKey, 15> kCsiFinals = {{
    {'A', PcKey::Up, 0}, {'B', PcKey::Down, 0}, {'C', PcKey::Right, 0}, {'D', PcKey::Left, 0},
    {'H', PcKey::Home, 0}, {'F', PcKey::End, 0},
    {'P', PcKey::F1, 0}, {'Q', PcKey::F2, 0}, {'R', PcKey::F3, 0}, {'S', PcKey::F4, 0},
    {'Z', PcKey::Tab, kShift},  // back tab
    // rxvt: Shift with the arrows
    {'a', PcKey::Up, kShift}, {'b', PcKey::Down, kShift}, {'c', PcKey::Right, kShift}, {'d', PcKey::Left, kShift},
}};

// ESC O <modifier> <final>
constexpr std::array<FinalKey, 15> kSs3Finals = {{
    {'A', PcKey::Up, 0}, {'B', PcKey::Down, 0}, {'C', PcKey::Right, 0}, {'D', PcKey::Left, 0},
    {'H', PcKey::Home, 0}, {'F', PcKey::End, 0},
    {'P', PcKey::F1, 0}, {'Q', PcKey::F2, 0}, {'R', PcKey::F3, 0}, {'S', PcKey::F4, 0},
    {'M', PcKey::Enter, 0},  // keypad Enter
    // rxvt: Ctrl with the arrows
    {'a', PcKey::Up, kCtrl}, {'b', PcKey::Down, kCtrl}, {'c', PcKey::Right, kCtrl}, {'d', PcKey::Left, kCtrl},
}};

// ESC [ [ A..E: F1..F5 on the Linux console.
constexpr std::array<FinalKey, 5> kLinuxFunctionKeys = {{
    {'A', PcKey::F1, 0}, {'B', PcKey::F2, 0}, {'C', PcKey::F3, 0}, {'D', PcKey::F4, 0}, {'E', PcKey::F5, 0},
}};

struct NumberedKey {
  int number;          // n of ESC [ n ~
  PcKey key;           // the key
  unsigned modifiers;  // modifiers n itself implies
};

// ESC [ n ~ (and rxvt's ESC [ n ^ / $ / @), as the xterm family sends them.
constexpr std::array<NumberedKey, 28> kNumberedKeys = {{
    {1, PcKey::Home, 0}, {2, PcKey::Insert, 0}, {3, PcKey::Delete, 0}, {4, PcKey::End, 0},
    {5, PcKey::PageUp, 0}, {6, PcKey::PageDown, 0}, {7, PcKey::Home, 0}, {8, PcKey::End, 0},
    {11, PcKey::F1, 0}, {12, PcKey::F2, 0}, {13, PcKey::F3, 0}, {14, PcKey::F4, 0}, {15, PcKey::F5, 0},
    {17, PcKey::F6, 0}, {18, PcKey::F7, 0}, {19, PcKey::F8, 0}, {20, PcKey::F9, 0}, {21, PcKey::F10, 0},
    {23, PcKey::F11, 0}, {24, PcKey::F12, 0},
    // F13..F20: the shifted F3..F10 of the Linux console and rxvt
    {25, PcKey::F3, kShift}, {26, PcKey::F4, kShift}, {28, PcKey::F5, kShift}, {29, PcKey::F6, kShift},
    {31, PcKey::F7, kShift}, {32, PcKey::F8, kShift}, {33, PcKey::F9, kShift}, {34, PcKey::F10, kShift},
}};

// Where the Linux console and rxvt read the numbers differently: their
// Shift-F1 and Shift-F2 send F11's and F12's codes. A code that carries Shift
// itself (rxvt's ESC [23$) is Shift with F11 or F12.
constexpr std::array<NumberedKey, 2> kShiftedF1F2 = {{
    {23, PcKey::F1, kShift}, {24, PcKey::F2, kShift},
}};

// rxvt's suffixes instead of '~'.
struct SuffixModifier {
  std::uint8_t final;  // the suffix byte
  unsigned modifiers;  // what it means
};
constexpr std::array<SuffixModifier, 4> kSuffixes = {{{'~', 0}, {'$', kShift}, {'^', kCtrl}, {'@', kCtrl | kShift}}};

// Esc followed by a control byte: Alt with that key.
struct AltControl {
  std::uint8_t byte;  // the byte after Esc
  PcKey key;          // the key Alt is held with
};
constexpr std::array<AltControl, 4> kAltControls = {{
    {0x7F, PcKey::Backspace}, {0x08, PcKey::Backspace}, {0x0D, PcKey::Enter}, {0x09, PcKey::Tab},
}};

template <typename Table>
const auto* FindFinal(const Table& table, std::uint8_t final) {
  for (const auto& entry : table) {
    if (entry.final == final) return &entry;
  }
  return static_cast<const typename Table::value_type*>(nullptr);
}

// xterm's modifier parameter: 1 + Shift(1) + Alt(2) + Ctrl(4) + Meta(8); Meta counts as Alt.
unsigned ModifiersOfParameter(int parameter) {
  if (parameter < 2) return 0;
  unsigned bits = static_cast<unsigned>(parameter - 1);
  unsigned modifiers = bits & (kShift | kAlt | kCtrl);
  if (bits & 8) modifiers |= kAlt;
  return modifiers;
}

struct CsiParameters {
  std::array<int, 4> values{};  // numeric parameters, 0 where left out
  int count = 0;                // parameters given
  bool valid = true;            // only digits and ';'
};

CsiParameters ParseParameters(std::span<const std::uint8_t> text) {
  CsiParameters p;
  if (text.empty()) return p;
  p.count = 1;
  for (std::uint8_t c : text) {
    if (c == ';') {
      if (p.count == static_cast<int>(p.values.size())) {
        p.valid = false;
        return p;
      }
      ++p.count;
    } else if (c >= '0' && c <= '9') {
      int& v = p.values[p.count - 1];
      if (v > 9999) {
        p.valid = false;
        return p;
      }
      v = v * 10 + (c - '0');
    } else {
      p.valid = false;  // private markers, sub-parameters
      return p;
    }
  }
  return p;
}

std::optional<BiosKey> NumberedKeyOf(int number, unsigned modifiers, TerminalFamily family) {
  if (family != TerminalFamily::Xterm && (modifiers & kShift) == 0) {
    for (const NumberedKey& entry : kShiftedF1F2) {
      if (entry.number == number) return PcKeyWith(entry.key, entry.modifiers | modifiers);
    }
  }
  for (const NumberedKey& entry : kNumberedKeys) {
    if (entry.number == number) return PcKeyWith(entry.key, entry.modifiers | modifiers);
  }
  return std::nullopt;
}

// The old form, ESC [ M and three bytes, each 32 more than its value; cells
// 1..223 only. A terminal wider than that sends something below 33 for a cell
// past it (or a byte that wrapped round): the report is taken and dropped.
ParseResult ParseByteMouse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 6) return NeedMore();
  const std::uint8_t button = bytes[3], column = bytes[4], row = bytes[5];
  if (button < 32 || column < 33 || row < 33) return Rejected(6);
  MouseReport report;
  report.button = static_cast<std::uint16_t>(button - 32);
  report.column = static_cast<std::uint16_t>(column - 32);
  report.row = static_cast<std::uint16_t>(row - 32);
  // Button 3 is "released" (the form does not say which one).
  report.released = (report.button & 0x43) == 3;
  return Mouse(report, 6);
}

// xterm's SGR form (mode 1006): ESC [ < button ; column ; row, then M when a
// button goes down (or the wheel turns), m when it goes up.
ParseResult ParseSgrMouse(std::span<const std::uint8_t> bytes) {
  std::array<unsigned, 3> values{};
  std::size_t field = 0;
  bool digits = false;  // the current field has a digit
  for (std::size_t i = 3; i < bytes.size(); ++i) {
    if (i >= kMaxSequenceBytes) return Rejected(i);
    const std::uint8_t c = bytes[i];
    if (c >= '0' && c <= '9') {
      if (values[field] > 9999) return Rejected(i + 1);
      values[field] = values[field] * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      if (!digits || field == 2) return Rejected(i + 1);
      ++field;
      digits = false;
    } else if (c == 'M' || c == 'm') {
      if (!digits || field != 2 || values[1] == 0 || values[2] == 0) return Rejected(i + 1);
      MouseReport report;
      report.button = static_cast<std::uint16_t>(values[0]);
      report.column = static_cast<std::uint16_t>(values[1]);
      report.row = static_cast<std::uint16_t>(values[2]);
      report.released = c == 'm';
      return Mouse(report, i + 1);
    } else {
      // A byte that ends another sequence ends this one; anything else begins the next input.
      return Rejected(c >= 0x40 && c <= 0x7E ? i + 1 : i);
    }
  }
  return NeedMore();
}

// bytes start with ESC [; extra are modifiers held besides those the sequence names.
ParseResult ParseCsi(std::span<const std::uint8_t> bytes, TerminalFamily family, unsigned extra = 0) {
  if (bytes.size() < 3) return NeedMore();
  if (extra == 0 && bytes[2] == 'M') return ParseByteMouse(bytes);
  if (extra == 0 && bytes[2] == '<') return ParseSgrMouse(bytes);
  if (bytes[2] == '[') {
    if (bytes.size() < 4) return NeedMore();
    const FinalKey* entry = FindFinal(kLinuxFunctionKeys, bytes[3]);
    if (!entry) return Rejected(4);
    return Key(PcKeyWith(entry->key, entry->modifiers | extra), 4);
  }
  std::size_t paramsEnd = 2;
  bool intermediates = false;
  std::size_t i = 2;
  std::optional<std::uint8_t> final;
  for (; i < bytes.size() && i < kMaxSequenceBytes; ++i) {
    std::uint8_t c = bytes[i];
    if (c >= 0x30 && c <= 0x3F && !intermediates) {
      paramsEnd = i + 1;
    } else if (c == '$' && !intermediates) {
      final = c;  // rxvt ends Shift forms with '$'
      break;
    } else if (c >= 0x20 && c <= 0x2F) {
      intermediates = true;
    } else if (c >= 0x40 && c <= 0x7E) {
      final = c;
      break;
    } else {
      return Rejected(i);  // a byte that cannot be inside a sequence begins the next input
    }
  }
  if (!final) return i >= kMaxSequenceBytes ? Rejected(i) : NeedMore();
  std::size_t consumed = i + 1;
  if (intermediates) return Rejected(consumed);
  CsiParameters params = ParseParameters(bytes.subspan(2, paramsEnd - 2));
  if (!params.valid) return Rejected(consumed);

  for (const SuffixModifier& suffix : kSuffixes) {
    if (suffix.final != *final) continue;
    unsigned modifiers = suffix.modifiers | ModifiersOfParameter(params.values[1]) | extra;
    std::optional<BiosKey> key = NumberedKeyOf(params.values[0], modifiers, family);
    if (!key) return Rejected(consumed);
    return Key(*key, consumed);
  }
  const FinalKey* entry = FindFinal(kCsiFinals, *final);
  if (!entry) return Rejected(consumed);
  // Old xterms send the modifier as the only parameter: ESC [ 5 C is Ctrl-Right.
  int modifierParameter = params.count == 1 ? params.values[0] : params.values[1];
  unsigned modifiers = entry->modifiers | ModifiersOfParameter(modifierParameter) | extra;
  return Key(PcKeyWith(entry->key, modifiers), consumed);
}

// bytes start with ESC O; old xterms put the modifier digit before the final.
ParseResult ParseSs3(std::span<const std::uint8_t> bytes, unsigned extra = 0) {
  int modifier = 0;
  std::size_t i = 2;
  for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    if (i >= 4) return Rejected(i);
    modifier = modifier * 10 + (bytes[i] - '0');
  }
  if (i >= bytes.size()) return NeedMore();
  const FinalKey* entry = FindFinal(kSs3Finals, bytes[i]);
  if (!entry) {
    std::uint8_t c = bytes[i];
    return Rejected(c >= 0x40 && c <= 0x7E ? i + 1 : i);
  }
  return Key(PcKeyWith(entry->key, entry->modifiers | ModifiersOfParameter(modifier) | extra), i + 1);
}

// bytes start with ESC ESC: rxvt and PuTTY send Alt with a function or cursor
// key as Esc before the key's own sequence. Anything else after the first Esc
// leaves it the Esc key.
ParseResult ParseAltPrefixed(std::span<const std::uint8_t> bytes, TerminalFamily family) {
  if (bytes.size() < 3) return NeedMore();
  if (bytes[2] != '[' && bytes[2] != 'O') return Key(PcKeyWith(PcKey::Escape, 0), 1);
  std::span<const std::uint8_t> sequence = bytes.subspan(1);
  ParseResult inner = bytes[2] == '[' ? ParseCsi(sequence, family, kAlt) : ParseSs3(sequence, kAlt);
  if (inner.outcome == ParseOutcome::NeedMore) return inner;
  if (inner.outcome == ParseOutcome::Rejected) return Key(PcKeyWith(PcKey::Escape, 0), 1);
  return Key(inner.key, inner.consumed + 1);
}

ParseResult ParseEscape(std::span<const std::uint8_t> bytes, TerminalFamily family) {
  if (bytes.size() < 2) return NeedMore();
  std::uint8_t next = bytes[1];
  if (next == '[') return ParseCsi(bytes, family);
  if (next == 'O') return ParseSs3(bytes);
  if (next == kEsc) return ParseAltPrefixed(bytes, family);
  for (const AltControl& alt : kAltControls) {
    if (alt.byte == next) return Key(PcKeyWith(alt.key, kAlt), 2);
  }
  if (std::optional<BiosKey> key = AltCharacterKey(next)) return Key(*key, 2);
  // Esc before anything else (another Esc, a control byte, UTF-8) is the Esc key itself.
  return Key(PcKeyWith(PcKey::Escape, 0), 1);
}

// xterm's 8-bit meta: Alt with a printable ASCII key comes as that key's
// code + 80h, as a byte of an 8-bit set or, in UTF-8, as the character of
// that number. Alt-Space (A0h) is left a character.
constexpr char32_t kFirstMeta = 0xA1, kLastMeta = 0xFE, kMetaBit = 0x80;

// A character that may be xterm's meta form of Alt with a key: the typed
// character (cp437, when the PC has it) with the Alt key as the other
// reading; only the Alt key when the PC has no such character.
ParseResult CharacterOrMeta(std::optional<std::uint8_t> cp437, char32_t code, std::size_t length) {
  std::optional<BiosKey> alt;
  if (code >= kFirstMeta && code <= kLastMeta) alt = AltCharacterKey(static_cast<std::uint8_t>(code - kMetaBit));
  if (!cp437 && !alt) return Rejected(length);
  ParseResult result = Key(cp437 ? BiosKey{*cp437, 0} : *alt, length);
  if (alt) {
    result.hasAlt = true;
    result.alt = *alt;
    result.altOnly = !cp437;
  }
  return result;
}

// A UTF-8 sequence: the code page 437 character when there is one.
ParseResult ParseUtf8(std::span<const std::uint8_t> bytes) {
  std::uint8_t lead = bytes[0];
  std::size_t length = 0;
  char32_t value = 0;
  std::uint8_t secondMin = 0x80;
  std::uint8_t secondMax = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) secondMin = 0xA0;  // no overlong forms
    if (lead == 0xED) secondMax = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;  // nothing past U+10FFFF
  } else {
    return Rejected(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return NeedMore();
    std::uint8_t c = bytes[i];
    std::uint8_t low = i == 1 ? secondMin : 0x80;
    std::uint8_t high = i == 1 ? secondMax : 0xBF;
    if (c < low || c > high) return Rejected(i);
    value = (value << 6) | (c & 0x3F);
  }
  std::optional<std::uint8_t> cp437 = Cp437FromUnicode(value);
  // Glyphs of the control codes would type control characters: not taken.
  if (cp437 && *cp437 < 0x80) cp437.reset();
  return CharacterOrMeta(cp437, value, length);
}

// A byte of an 8-bit character set: the code page 437 character when there is one.
ParseResult ParseCharsetByte(std::uint8_t byte, TerminalCharset charset) {
  std::optional<char32_t> character = CharacterOfCharsetByte(charset, byte);
  std::optional<std::uint8_t> cp437 = character ? Cp437FromUnicode(*character) : std::nullopt;
  if (cp437 && *cp437 < 0x80) cp437.reset();
  // The PC's own bytes are its characters, never meta keys.
  if (charset == TerminalCharset::Cp437) return cp437 ? Key(BiosKey{*cp437, 0}, 1) : Rejected(1);
  return CharacterOrMeta(cp437, byte, 1);
}

ParseResult ParseBuiltIn(std::span<const std::uint8_t> bytes, TerminalFamily family, TerminalCharset charset) {
  std::uint8_t first = bytes[0];
  if (first == kEsc) return ParseEscape(bytes, family);
  if (std::optional<BiosKey> key = ControlKey(first)) return Key(*key, 1);
  if (std::optional<BiosKey> key = CharacterKey(first)) return Key(*key, 1);
  if (charset != TerminalCharset::Utf8) return ParseCharsetByte(first, charset);
  return ParseUtf8(bytes);
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
  if (bytes.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (bytes[i] != static_cast<std::uint8_t>(prefix[i])) return false;
  }
  return true;
}

// The bytes so far begin the longer sequence.
bool IsPrefixOf(std::span<const std::uint8_t> bytes, std::string_view longer) {
  return std::equal(bytes.begin(), bytes.end(), longer.begin(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

}  // namespace

ParseResult ParseTerminalKey(std::span<const std::uint8_t> bytes, const KeyReading& reading) {
  if (bytes.empty()) return NeedMore();
  ParseResult builtIn = ParseBuiltIn(bytes, reading.family, reading.charset);
  if (!reading.sequences || bytes[0] != kEsc || builtIn.outcome == ParseOutcome::NeedMore ||
      builtIn.outcome == ParseOutcome::Mouse) {
    return builtIn;
  }
  // Esc with a character reads as Alt with it, unless the terminal names the
  // pair as a key of its own (a VT52's cursor keys).
  bool altCharacter = builtIn.outcome == ParseOutcome::Key && builtIn.consumed == 2 && builtIn.key.character == 0 &&
                      bytes[1] >= 0x20 && bytes[1] < 0x7F;
  if (builtIn.outcome == ParseOutcome::Key && !altCharacter) return builtIn;
  const KeySequence* longest = nullptr;
  bool longerWaits = false;
  for (std::size_t i = 0; i < reading.sequences->count; ++i) {
    const KeySequence& sequence = reading.sequences->entries[i];
    std::string_view wanted = sequence.bytes.view();
    if (StartsWith(bytes, wanted)) {
      if (!longest || wanted.size() > longest->bytes.size()) longest = &sequence;
    } else if (wanted.size() > bytes.size() && IsPrefixOf(bytes, wanted)) {
      longerWaits = true;
    }
  }
  if (longest) return Key(longest->key, longest->bytes.size());
  if (longerWaits) return NeedMore();
  return builtIn;
}

ParseResult ParseTerminalKey(std::span<const std::uint8_t> bytes, TerminalFamily family) {
  return ParseTerminalKey(bytes, KeyReading{family, TerminalCharset::Utf8, nullptr});
}
