#include "platform/terminal/glyph_encoding.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

struct LineGlyph {
  std::uint8_t cp437;  // the PC's glyph
  char vt100;          // the VT100 line-drawing character nearest to it
};

// Double and mixed lines go to the single line of the same shape.
constexpr std::array<LineGlyph, 58> kLineGlyphs = {{
    {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'},
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB8, 'k'}, {0xB7, 'k'},
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'},
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBE, 'j'}, {0xBD, 'j'},
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD8, 'n'}, {0xD7, 'n'},
    // Shades and the full block. VT100's 'h' is no shade (xterm and tmux draw it
    // as the newline symbol): the light shade, too, is the checkerboard.
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xDB, '0'},
    {0x04, '`'}, {0xF8, 'f'}, {0xF1, 'g'}, {0xF9, '~'}, {0xFA, '~'}, {0x07, '~'},
    {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},
    {0x1A, '+'}, {0x1B, ','}, {0x18, '-'}, {0x19, '.'},
}};

// The string without its padding ($<5>), which only slow terminals need.
PString<15> WithoutPadding(std::string_view text) {
  PString<15> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For "$<5>" i jumps to the '>' and the loop's increment steps past it. A '$' without "<" or
    // without a closing '>' is kept as text.
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out.Append(text[i]);
  }
  return out;
}

// Whether the writer's bytes hold a glyph at i (UTF-8 above ASCII), and which.
std::optional<std::uint8_t> GlyphAt(std::string_view written, std::size_t& i) {
  Utf8Char decoded = DecodeUtf8(written.substr(i));
  if (decoded.bytes == 0) {
    // Stepping over one byte keeps the caller's loop moving on malformed input; each such byte
    // becomes one '?'.
    ++i;
    return std::nullopt;
  }
  i += decoded.bytes;
  return Cp437FromUnicode(decoded.code);
}

// Length of the control sequence starting with ESC at i.
std::size_t SequenceLength(std::string_view written, std::size_t i) {
  std::size_t j = i + 1;
  if (j >= written.size()) return 1;
  if (written[j] == '[') {
    for (++j; j < written.size(); ++j) {
      auto c = static_cast<unsigned char>(written[j]);
      // Parameter and intermediate bytes lie below 0x40, so the first byte in this range ends the
      // sequence: ESC [ 1 ; 3 1 m gives 7.
      if (c >= 0x40 && c <= 0x7E) return j - i + 1;
    }
    // An unfinished sequence takes all that is left, so its parameters are not recoded as text.
    return written.size() - i;
  }
  // Character set selections carry one more byte, as in ESC ( B.
  if ((written[j] == '(' || written[j] == ')') && j + 1 < written.size()) return 3;
  return 2;
}

}  // namespace

LineDrawing LineDrawingOf(const TerminfoEntry& entry) {
  LineDrawing drawing;
  const auto& pairs = StringOf(entry, TerminfoString::Acsc);
  PString<15> enter = WithoutPadding(StringOf(entry, TerminfoString::Smacs));
  PString<15> leave = WithoutPadding(StringOf(entry, TerminfoString::Rmacs));
  if (pairs.empty() || enter.empty() || leave.empty()) return drawing;
  drawing.enter = enter;
  drawing.leave = leave;
  drawing.enable = WithoutPadding(StringOf(entry, TerminfoString::Enacs));
  // The string is read as pairs, VT100 character then byte to send: "h#" makes shownAs['h'] '#'.
  // An odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    auto vt100 = static_cast<std::uint8_t>(pairs[i]);
    auto shown = static_cast<std::uint8_t>(pairs[i + 1]);
    // Only printable bytes: anything else would act as a control.
    if (vt100 < 0x80 && shown > 0x20 && shown < 0x7F) drawing.shownAs[vt100] = shown;
  }
  return drawing;
}

GlyphEncoding GlyphEncodingFor(TerminalCharset charset, const LineDrawing& lineDrawing) {
  GlyphEncoding encoding;
  encoding.charset = charset;
  encoding.enter = lineDrawing.enter;
  encoding.leave = lineDrawing.leave;
  for (int b = 0; b < 256; ++b) {
    auto glyph = static_cast<std::uint8_t>(b);
    encoding.byte[glyph] = static_cast<std::uint8_t>(StandInFor(glyph));
    encoding.alternate[glyph] = false;
  }
  for (const LineGlyph& line : kLineGlyphs) {
    std::uint8_t shown = lineDrawing.shownAs[static_cast<std::uint8_t>(line.vt100)];
    if (shown != 0) {
      encoding.byte[line.cp437] = shown;
      encoding.alternate[line.cp437] = true;
    }
  }
  // The set's own character before anything else.
  for (int b = 1; b < 256; ++b) {
    auto glyph = static_cast<std::uint8_t>(b);
    if (std::optional<std::uint8_t> own = CharsetByteOf(charset, Cp437ToUnicode(glyph))) {
      encoding.byte[glyph] = *own;
      // The line-drawing pass may have set this flag; left on, the set's own byte would be drawn
      // as a line character.
      encoding.alternate[glyph] = false;
    }
  }
  return encoding;
}

void RecodeForTerminal(std::string_view written, const GlyphEncoding& encoding, std::string& out) {
  if (encoding.charset == TerminalCharset::Utf8) {
    out += written;
    return;
  }
  bool alternate = false;
  // Switches only on a change, so a run of line glyphs costs one enter and one leave.
  auto setAlternate = [&](bool on) {
    if (on == alternate) return;
    out += on ? encoding.enter.view() : encoding.leave.view();
    alternate = on;
  };
  std::size_t i = 0;
  while (i < written.size()) {
    auto c = static_cast<unsigned char>(written[i]);
    if (c == 0x1B) {
      // Control sequences pass as they are; the character set does not touch them.
      std::size_t n = SequenceLength(written, i);
      out.append(written.substr(i, n));
      i += n;
    } else if (c < 0x20 || c == 0x7F) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (c < 0x80) {
      // Plain text must leave the alternate set first, or a letter such as 'q' could show as a
      // line.
      setAlternate(false);
      out.push_back(static_cast<char>(c));
      ++i;
    } else {
      std::optional<std::uint8_t> glyph = GlyphAt(written, i);
      // The fallback only keeps g defined; without a glyph neither table is read and '?' goes out
      // in the normal set.
      std::uint8_t g = glyph.value_or('?');
      setAlternate(glyph && encoding.alternate[g]);
      out.push_back(static_cast<char>(glyph ? encoding.byte[g] : '?'));
    }
  }
  setAlternate(false);
}
