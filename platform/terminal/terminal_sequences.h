#pragma once
// Spelling the terminal's control sequences: the CSI, counts (left out when
// they are the default 1) and code page 437 glyphs as UTF-8. Shared by the
// parts of the frame writer; each knows the bytes it sends through these.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "platform/utf8.h"

inline constexpr char kCsi[] = "\x1b[";

inline std::size_t DigitCount(int n) {
  std::size_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

inline void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// A control sequence with one count, left out when it is 1 (the default).
inline std::size_t CountedCost(int n) { return n == 1 ? 3 : 3 + DigitCount(n); }

inline void AppendCounted(std::string& out, int n, char final) {
  out += kCsi;
  if (n != 1) AppendNumber(out, n);
  out.push_back(final);
}

inline void AppendGlyph(std::string& out, std::uint8_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) {
    out.push_back(static_cast<char>(glyph));  // most cells: ASCII, the same in UTF-8
  } else {
    AppendUtf8(out, Cp437ToUnicode(glyph));
  }
}
