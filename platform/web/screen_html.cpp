/*
 * Turns a row of character and attribute byte pairs into HTML spans. RowHtml decodes each cell,
 * has ClassesOf name its look, and opens a new span only where that class text differs from the
 * cell before. The glyphs go in escaped and as UTF-8.
 */
#include "platform/web/screen_html.h"

#include "platform/cp437.h"
#include "platform/terminal/cell_look.h"
#include "platform/utf8.h"

namespace {

// The class text doubles as the key that RowHtml compares, so equal looks must give the same names
// in the same order.
std::string ClassesOf(const CellStyle& style, bool cursor) {
  std::string classes;
  if (style.colour) {
    classes = "f" + std::to_string(style.foreground) + " b" + std::to_string(style.background);
  } else {
    classes = "m";
    if (style.bold) classes += " i";
    if (style.underline) classes += " u";
    if (style.reverse) classes += " r";
  }
  if (style.blink) classes += " k";
  if (cursor) classes += " c";
  return classes;
}

void AppendGlyph(std::string& html, std::uint8_t glyph) {
  switch (glyph) {
    case '<': html += "&lt;"; return;
    case '>': html += "&gt;"; return;
    case '&': html += "&amp;"; return;
    default: break;
  }
  // Byte 0 and the blank both show as a blank; a no-break space would not
  // copy as one.
  const char32_t c = glyph == 0 ? U' ' : Cp437ToUnicode(glyph);
  AppendUtf8(html, c);
}

}  // namespace

std::string RowHtml(std::span<const std::uint8_t> cells, const RowLook& look) {
  std::string html;
  std::string open;  // the classes of the run being written
  const std::size_t columns = cells.size() / 2;
  for (std::size_t column = 0; column < columns; ++column) {
    const CellLook cell = LookOfCell(cells[column * 2], cells[column * 2 + 1], AttrMeaningOf(look.monochrome),
                                     Bit7MeaningOf(look.blinkEnabled));
    // The cursor column counts from 1, so 1 marks column 0; the extra class gives that cell a span
    // of its own.
    const bool cursor = look.cursorColumn && *look.cursorColumn == column + 1;
    const std::string classes = ClassesOf(cell.style, cursor);
    if (column == 0 || classes != open) {
      if (column != 0) html += "</span>";
      html += "<span class=\"" + classes + "\">";
      open = classes;
    }
    AppendGlyph(html, cell.glyph);
  }
  if (columns != 0) html += "</span>";
  return html;
}
