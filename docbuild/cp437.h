#pragma once
// Unicode to code page 437, and reading UTF-8 one character at a time.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The CP437 byte of a Unicode character: ASCII 0x20..0x7E as itself, the
// upper half (accented letters, box drawing, Greek, symbols) and the screen
// symbols of the control codes 0x01..0x1F and 0x7F. Empty when CP437 has no
// such character. ASCII control characters give no byte here; the source
// writes them as {xHH}.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t c);

// One decoded UTF-8 character.
struct Utf8Char {
  char32_t code = 0;      // the character
  std::size_t bytes = 0;  // bytes it took; 0 when the bytes are not valid UTF-8
};

// Decodes the character at the start of text (text must not be empty).
Utf8Char DecodeUtf8(std::string_view text);
