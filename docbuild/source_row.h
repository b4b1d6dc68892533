#pragma once
// One source line as Unicode characters, and the small readers the source
// parsers share. Columns are 1-based character positions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "docbuild/document_source.h"

struct SourceRow {
  std::uint32_t line = 0;  // 1-based source line
  std::u32string chars;    // its characters, without the line end
  bool valid = true;       // false: not valid UTF-8 (already reported); chars hold what came before
};

// Text of a row part for messages (ASCII shown as is, others as U+XXXX).
std::string Printable(std::u32string_view chars);

// Unsigned decimal, all characters digits; empty on anything else or past max.
std::optional<std::uint32_t> ReadDecimal(std::u32string_view chars, std::uint32_t max);

// Exactly two hex digits.
std::optional<std::uint8_t> ReadHexByte(std::u32string_view chars);

// The characters turned into CP437 for a plain string setting or name, with
// no markers. Reports a character without a CP437 form, or a control code,
// at its column (firstColumn is the column of chars[0]); empty then.
std::optional<std::string> PlainCp437(std::u32string_view chars, SourcePosition firstColumn, Diagnostics& diags);

// "U+263A" for a character.
std::string CodePointName(char32_t c);

std::u32string_view TrimBlanks(std::u32string_view s);
bool Equals(std::u32string_view a, std::string_view ascii);
bool StartsWith(std::u32string_view a, std::string_view ascii);
