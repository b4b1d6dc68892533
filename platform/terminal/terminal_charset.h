#pragma once
// The terminal's character set, as the locale or VIEWER_CHARSET names it,
// and the code page 437 glyphs in it: the set's own character where it has
// one, a plain ASCII stand-in otherwise. Built from the one code page 437
// table, with no converter to load.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class TerminalCharset : std::uint8_t {
  Utf8,    // Unicode, as UTF-8
  Latin1,  // ISO-8859-1
  Latin9,  // ISO-8859-15
  Ascii,   // the C/POSIX locale's 7-bit set
  Cp437,   // the PC's own bytes (a console with a code page 437 font)
};

// The set a locale codeset or a VIEWER_CHARSET value names (case and
// punctuation free: "UTF-8", "utf8", "ISO-8859-1", "latin1", "cp437", ...);
// empty when it is none of these.
std::optional<TerminalCharset> CharsetNamed(std::string_view name);

// The set to use for the locale's codeset. No locale at all (nothing set in
// LC_ALL, LC_CTYPE or LANG: codeset empty) keeps UTF-8; a codeset the viewer
// has no table for gets ASCII, which every terminal shows.
TerminalCharset CharsetOfLocale(const std::optional<std::string>& codeset);

// The codeset a locale name spells out after its '.' ("de_DE.ISO-8859-1@euro"
// gives "ISO-8859-1"); "C" and "POSIX" give ASCII's name; empty when the name says none.
std::optional<std::string> CodesetOfLocaleName(std::string_view name);

// The byte of an 8-bit set that shows this character; empty when it has none.
// (UTF-8 has no single byte for most: empty above U+007F.)
std::optional<std::uint8_t> CharsetByteOf(TerminalCharset charset, char32_t c);

// The character a byte of an 8-bit set stands for; empty for control bytes
// and for bytes the set leaves unassigned.
std::optional<char32_t> CharacterOfCharsetByte(TerminalCharset charset, std::uint8_t byte);

// A printable ASCII character that stands in for a code page 437 glyph where
// the terminal cannot show it: the letter without its accent, '+', '-' and
// '|' for line drawing, '#' for the shades and blocks, and so on.
char StandInFor(std::uint8_t cp437);

// Code page 437 text (a program's name or parameters) in the set: ASCII as
// it is, every other character as the set's own where it has one, else as
// its plain stand-in.
std::string Cp437TextIn(TerminalCharset charset, std::string_view cp437);
