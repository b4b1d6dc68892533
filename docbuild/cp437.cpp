/*
 * Turns UTF-8 source text into code page 437 bytes, one character at a time. DecodeUtf8 reads a
 * character and its length from the front of the text, and Cp437FromUnicode finds the byte for
 * such a character. The lookup tables are merged at compile time into one array ordered by
 * character, which the lookup searches by halving. Nothing here changes at run time, so calls may
 * come in any order.
 */
#include "docbuild/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Unicode characters of the bytes 0x80..0xFF.
constexpr char32_t kUpperHalf[] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
    0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0};

// Screen symbols of the control codes 0x01..0x1F.
constexpr char32_t kControlSymbols[] = {
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
    0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// A byte is never written in these two tables; it follows from the position. One entry too few or
// too many would shift the bytes of all entries after it, and MakeSorted loops over exactly these
// counts.
static_assert(std::size(kUpperHalf) == 128 && std::size(kControlSymbols) == 31);

// Other spellings of the same characters.
constexpr std::pair<char32_t, std::uint8_t> kAliases[] = {
    {0x03B2, 0xE1},  // Greek beta for sharp s
    {0x03BC, 0xE6},  // Greek mu for micro sign
    {0x2126, 0xEA},  // ohm sign for omega
    {0x2208, 0xEE},  // element of for epsilon
    {0x2302, 0x7F},  // house
};

struct Entry {
  char32_t code;      // Unicode character
  std::uint8_t byte;  // its CP437 byte
};

constexpr std::size_t kEntries = 128 + 31 + std::size(kAliases);

// Index 2 of the upper half, U+00E9, becomes byte 0x82. The aliases give some bytes a second
// character, which is fine, but a character must not occur twice, because the search would return
// just one of its entries.
constexpr std::array<Entry, kEntries> MakeSorted() {
  std::array<Entry, kEntries> entries{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < 128; ++i) entries[n++] = {kUpperHalf[i], static_cast<std::uint8_t>(0x80 + i)};
  for (std::size_t i = 0; i < 31; ++i) entries[n++] = {kControlSymbols[i], static_cast<std::uint8_t>(1 + i)};
  for (auto [code, byte] : kAliases) entries[n++] = {code, byte};
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.code < b.code; });
  return entries;
}

constexpr std::array<Entry, kEntries> kSorted = MakeSorted();

}  // namespace

std::optional<std::uint8_t> Cp437FromUnicode(char32_t c) {
  // Printable ASCII isn't in the table. Control characters and 0x7F go on to the search and find
  // nothing, as the smallest character stored is U+00A0.
  if (c >= 0x20 && c <= 0x7E) return static_cast<std::uint8_t>(c);
  // This gives the first entry not below c, which may be a larger character or the end, hence both
  // checks before the byte is used.
  auto it = std::lower_bound(kSorted.begin(), kSorted.end(), c, [](const Entry& e, char32_t v) { return e.code < v; });
  if (it != kSorted.end() && it->code == c) return it->byte;
  return std::nullopt;
}

Utf8Char DecodeUtf8(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(0);
  if (b0 < 0x80) return {b0, 1};
  // Zero marks a byte that can't start a character: continuation bytes 0x80..0xBF, 0xC0 and 0xC1
  // (only overlong forms) and 0xF5 upwards (past U+10FFFF).
  std::size_t length = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 && b0 < 0xF0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (length == 0 || text.size() < length) return {};
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
  // bytes. For C3 A9, 0xC3 gives 3, and 3 << 6 | 0x29 is 0xE9.
  char32_t code = b0 & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid.
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The lead byte alone doesn't rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90 80
  // 80 to 0x110000.
  if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
  return {code, length};
}
