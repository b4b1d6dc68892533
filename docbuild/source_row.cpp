/*
 * Helpers that read, compare and convert the code points of a source row. The number readers
 * answer malformed input with nullopt and leave the message to the caller, while PlainCp437
 * reports each fault itself.
 */
#include "docbuild/source_row.h"

#include "platform/cp437.h"

std::string CodePointName(char32_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Starts at the highest digit: four digits up to U+FFFF, six above, so 0x1F600 gives U+01F600.
  for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) hex.push_back(kDigits[(c >> shift) & 15]);
  return "U+" + hex;
}

std::string Printable(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) {
    if (c >= 0x20 && c < 0x7F)
      out.push_back(static_cast<char>(c));
    else
      out += CodePointName(c);
  }
  return out;
}

std::optional<std::uint32_t> ReadDecimal(std::u32string_view chars, std::uint32_t max) {
  // Nine digits make at most 999999999, so value cannot overflow before it is compared with max.
  // Leading zeros count towards the nine.
  if (chars.empty() || chars.size() > 9) return std::nullopt;
  std::uint32_t value = 0;
  for (char32_t c : chars) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

namespace {
int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}
}  // namespace

std::optional<std::uint8_t> ReadHexByte(std::u32string_view chars) {
  if (chars.size() != 2) return std::nullopt;
  int high = HexDigit(chars[0]), low = HexDigit(chars[1]);
  if (high < 0 || low < 0) return std::nullopt;
  // "1F" gives 1 * 16 + 15 = 31.
  return static_cast<std::uint8_t>(high * 16 + low);
}

std::optional<std::string> PlainCp437(std::u32string_view chars, SourcePosition first, Diagnostics& diags) {
  std::string out;
  bool ok = true;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    SourcePosition at{first.line, first.column + static_cast<std::uint32_t>(i)};
    if (chars[i] < 0x20 || chars[i] == 0x7F) {
      diags.Error(at, "the control character " + CodePointName(chars[i]) +
                          " cannot stand in a setting or a section name");
      ok = false;
      // Goes on after a fault, so one call reports every bad character; ok then withholds the
      // partial result.
      continue;
    }
    std::optional<std::uint8_t> byte = Cp437FromUnicode(chars[i]);
    // Code page 437 has pictures such as U+263A at places below 0x20; those bytes are refused here
    // although the Unicode character is no control code.
    if (!byte || *byte < 0x20) {
      diags.Error(at, "the character " + CodePointName(chars[i]) +
                          (byte ? " is a control code, not allowed here" : " has no code page 437 form"));
      ok = false;
      continue;
    }
    out.push_back(static_cast<char>(*byte));
  }
  if (!ok) return std::nullopt;
  return out;
}

// The result is a view into the caller's characters and lives no longer than they do.
std::u32string_view TrimBlanks(std::u32string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool Equals(std::u32string_view a, std::string_view ascii) {
  if (a.size() != ascii.size()) return false;
  // The cast keeps a char above 0x7F from being sign-extended into a huge code point where char is
  // signed.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != static_cast<unsigned char>(ascii[i])) return false;
  return true;
}

bool StartsWith(std::u32string_view a, std::string_view ascii) {
  // The size test makes a row shorter than the prefix simply false.
  return a.size() >= ascii.size() && Equals(a.substr(0, ascii.size()), ascii);
}
