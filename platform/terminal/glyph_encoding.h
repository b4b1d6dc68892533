#pragma once
// The bytes each code page 437 glyph goes to the terminal as, for a
// character set other than UTF-8: the set's own character, else the
// terminal's line-drawing character (its alternate character set, terminfo
// acsc with smacs and rmacs), else a plain stand-in. The frame writer spells
// glyphs in UTF-8; RecodeForTerminal turns its bytes into the terminal's.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pstring.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminfo_entry.h"

// The terminal's alternate character set, as its terminfo entry gives it.
struct LineDrawing {
  PString<15> enter;                 // smacs, without padding
  PString<15> leave;                 // rmacs, without padding
  PString<15> enable;                // enacs: sent once when the terminal is taken
  std::array<std::uint8_t, 128> shownAs{};  // by VT100 line-drawing character: the byte to send; 0: none
};

// The line drawing of an entry; none (every shownAs 0) without acsc, smacs and rmacs.
LineDrawing LineDrawingOf(const TerminfoEntry& entry);

struct GlyphEncoding {
  TerminalCharset charset = TerminalCharset::Utf8;  // Utf8: the writer's bytes go out as they are
  std::array<std::uint8_t, 256> byte{};              // by code page 437 glyph: the byte to send
  std::array<bool, 256> alternate{};                 // the byte is sent in the alternate character set
  PString<15> enter;                                 // into the alternate character set
  PString<15> leave;                                 // out of it
};

// How each glyph goes out in charset with the terminal's line drawing.
GlyphEncoding GlyphEncodingFor(TerminalCharset charset, const LineDrawing& lineDrawing);

// The writer's bytes (control sequences and UTF-8 glyphs) in the terminal's
// character set, appended to out; the alternate character set is left again
// by the end. For UTF-8 the bytes are appended unchanged.
void RecodeForTerminal(std::string_view written, const GlyphEncoding& encoding, std::string& out);
