#pragma once
// Code page 437, the PC's screen character set, and Unicode: one table for
// everything that turns one into the other (the terminal's screen and keys,
// the document builder, the find prompt). Every byte has a visible glyph: the
// control codes show their screen symbols.

#include <cstdint>
#include <optional>

// The glyph the PC's character generator shows for a screen byte (0 shows blank).
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte whose glyph is this character: ASCII 0x20..0x7E as itself, the
// upper half (accented letters, box drawing, Greek, symbols), the screen
// symbols of the control codes 0x01..0x1F and 0x7F, and a few other
// spellings of the same glyphs (Greek beta and mu, the ohm sign, "element
// of"). Empty when code page 437 has no such glyph; the ASCII control
// characters themselves have none.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t c);
