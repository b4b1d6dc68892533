#pragma once
// UTF-8, the terminal's and the source documents' encoding: one character
// decoded from the front of a text, or encoded at the end of one.

#include <cstddef>
#include <string>
#include <string_view>

// One decoded UTF-8 character.
struct Utf8Char {
  char32_t code = 0;      // the character
  std::size_t bytes = 0;  // bytes it took; 0 when the bytes are not valid UTF-8
};

// Decodes the character at the start of text (text must not be empty).
Utf8Char DecodeUtf8(std::string_view text);

// Appends the UTF-8 form of a code point (U+0000..U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// Bytes the UTF-8 form of a code point takes.
std::size_t Utf8Length(char32_t codePoint);
