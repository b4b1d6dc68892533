#pragma once
// Code page 437 as the PC's screen shows it, and back. Every byte has a
// visible glyph: the control codes show their screen symbols, so no raw
// control byte ever reaches a terminal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The glyph the PC's character generator shows for a screen byte (0 shows blank).
char32_t Cp437ToUnicode(std::uint8_t byte);

// The screen byte whose glyph is this character; empty when code page 437 has none.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

// Appends the UTF-8 form of a code point (U+0000..U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// Bytes the UTF-8 form of a code point takes.
std::size_t Utf8Length(char32_t codePoint);
