#include "platform/terminal/frame_writer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/terminal/cp437_glyphs.h"

namespace {

constexpr char kCsi[] = "\x1b[";

std::size_t DigitCount(int n) {
  std::size_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

CellLook& LookAt(TerminalPicture& picture, int row, int column) {
  return picture.looks[static_cast<std::size_t>(row - 1) * kScreenColumns + (column - 1)];
}

// SGR numbers for the colours of an ANSI index: 30..37 / 90..97, 40..47 / 100..107.
int ForegroundCode(std::uint8_t index) { return index < 8 ? 30 + index : 90 + (index - 8); }
int BackgroundCode(std::uint8_t index) { return index < 8 ? 40 + index : 100 + (index - 8); }

void AppendCode(std::string& out, int code, bool& first) {
  if (!first) out.push_back(';');
  AppendNumber(out, code);
  first = false;
}

// The terminal's style right after SGR 0 as far as the PC is concerned: its own
// colours, no attributes.
constexpr CellStyle kResetStyle{false, 7, 0, false, false, false, false};

void SetPen(TerminalPicture& picture, const CellStyle& style, std::string& out) {
  if (picture.penKnown && picture.pen == style) return;
  const CellStyle& pen = picture.pen;
  // Some terminals (the Linux console) take a bright foreground as bold, which
  // a later plain colour does not undo: going back to a dark one starts afresh.
  bool dropsBright = style.colour && pen.foreground >= 8 && style.foreground < 8;
  bool dropsSomething = !picture.penKnown || pen.colour != style.colour || (pen.bold && !style.bold) ||
                        (pen.underline && !style.underline) || (pen.reverse && !style.reverse) ||
                        (pen.blink && !style.blink) || dropsBright;
  if (dropsSomething) {
    AppendFullSgr(style, out);
  } else {
    out += kCsi;
    bool first = true;
    if (style.colour && pen.foreground != style.foreground) AppendCode(out, ForegroundCode(style.foreground), first);
    if (style.colour && pen.background != style.background) AppendCode(out, BackgroundCode(style.background), first);
    if (style.bold && !pen.bold) AppendCode(out, 1, first);
    if (style.underline && !pen.underline) AppendCode(out, 4, first);
    if (style.blink && !pen.blink) AppendCode(out, 5, first);
    if (style.reverse && !pen.reverse) AppendCode(out, 7, first);
    out.push_back('m');
  }
  picture.pen = style;
  picture.penKnown = true;
}

void AppendCup(std::string& out, int row, int column) {
  out += kCsi;
  if (row != 1 || column != 1) {
    AppendNumber(out, row);
    if (column != 1) {
      out.push_back(';');
      AppendNumber(out, column);
    }
  }
  out.push_back('H');
}

std::size_t CupCost(int row, int column) {
  if (row == 1 && column == 1) return 3;
  return 3 + DigitCount(row) + (column == 1 ? 0 : 1 + DigitCount(column));
}

// Bytes needed to reach column by printing the unchanged cells between the
// cursor and it again; 0 when that is not possible.
std::size_t ReprintCost(const TerminalPicture& picture, int row, int column) {
  if (!picture.penKnown || picture.rowStale[row - 1] || column - picture.cursorColumn > 4) return 0;
  std::size_t bytes = 0;
  for (int c = picture.cursorColumn; c < column; ++c) {
    const CellLook& look = picture.looks[static_cast<std::size_t>(row - 1) * kScreenColumns + (c - 1)];
    if (!(look.style == picture.pen)) return 0;
    bytes += Utf8Length(Cp437ToUnicode(look.glyph));
  }
  return bytes;
}

void AppendGlyph(std::string& out, std::uint8_t glyph) { AppendUtf8(out, Cp437ToUnicode(glyph)); }

// Puts the terminal cursor at (row, column) the cheapest way this writer knows.
void MoveTo(TerminalPicture& picture, int row, int column, std::string& out) {
  if (picture.cursorKnown && picture.cursorRow == row && picture.cursorColumn == column) return;
  enum class Way { Cup, CarriageReturn, NewLine, LineFeed, Forward, Back, Reprint };
  Way best = Way::Cup;
  std::size_t bestCost = CupCost(row, column);
  auto consider = [&](Way way, std::size_t cost) {
    if (cost > 0 && cost < bestCost) {
      best = way;
      bestCost = cost;
    }
  };
  if (picture.cursorKnown) {
    int dc = column - picture.cursorColumn;
    if (row == picture.cursorRow) {
      if (column == 1) consider(Way::CarriageReturn, 1);
      if (dc > 0) {
        consider(Way::Forward, dc == 1 ? 3 : 3 + DigitCount(dc));
        consider(Way::Reprint, ReprintCost(picture, row, column));
      }
      if (dc == -1) consider(Way::Back, 1);
    } else if (row == picture.cursorRow + 1) {
      if (column == 1) consider(Way::NewLine, 2);
      if (dc == 0) consider(Way::LineFeed, 1);
    }
  }
  switch (best) {
    case Way::Cup:
      AppendCup(out, row, column);
      break;
    case Way::CarriageReturn:
      out.push_back('\r');
      break;
    case Way::NewLine:
      out += "\r\n";
      break;
    case Way::LineFeed:
      out.push_back('\n');
      break;
    case Way::Forward:
      out += kCsi;
      if (column - picture.cursorColumn != 1) AppendNumber(out, column - picture.cursorColumn);
      out.push_back('C');
      break;
    case Way::Back:
      out.push_back('\b');
      break;
    case Way::Reprint:
      for (int c = picture.cursorColumn; c < column; ++c) AppendGlyph(out, LookAt(picture, row, c).glyph);
      break;
  }
  picture.cursorKnown = true;
  picture.cursorRow = static_cast<std::uint8_t>(row);
  picture.cursorColumn = static_cast<std::uint8_t>(column);
}

void PutLook(TerminalPicture& picture, int row, int column, const CellLook& look, std::string& out) {
  MoveTo(picture, row, column, out);
  SetPen(picture, look.style, out);
  AppendGlyph(out, look.glyph);
  LookAt(picture, row, column) = look;
  if (column == kScreenColumns) {
    // The cursor now waits at the margin; where the next byte lands differs between terminals.
    picture.cursorKnown = false;
  } else {
    picture.cursorColumn = static_cast<std::uint8_t>(column + 1);
  }
}

bool ScrollFits(const TerminalPicture& picture, const ScrollEvent& event) {
  return event.top >= 1 && event.bottom >= event.top && event.bottom <= picture.rows &&
         event.bottom <= picture.terminalRows && event.lines != 0;
}

// Scrolls the terminal's rows top..bottom as the PC did and moves the known looks alike.
void ApplyScroll(TerminalPicture& picture, const ScrollEvent& event, std::string& out) {
  int top = event.top;
  int bottom = event.bottom;
  int height = bottom - top + 1;
  int count = std::abs(event.lines);
  if (count >= height) {
    for (int r = top; r <= bottom; ++r) picture.rowStale[r - 1] = true;
    return;
  }
  out += kCsi;
  AppendNumber(out, top);
  out.push_back(';');
  AppendNumber(out, bottom);
  out.push_back('r');
  if (event.lines > 0) {
    AppendCup(out, bottom, 1);
    out.append(static_cast<std::size_t>(count), '\n');
    for (int r = top; r <= bottom - count; ++r) {
      std::copy_n(&LookAt(picture, r + count, 1), kScreenColumns, &LookAt(picture, r, 1));
      picture.rowStale[r - 1] = picture.rowStale[r + count - 1];
    }
    for (int r = bottom - count + 1; r <= bottom; ++r) picture.rowStale[r - 1] = true;
  } else {
    AppendCup(out, top, 1);
    for (int i = 0; i < count; ++i) out += "\x1bM";
    for (int r = bottom; r >= top + count; --r) {
      std::copy_n(&LookAt(picture, r - count, 1), kScreenColumns, &LookAt(picture, r, 1));
      picture.rowStale[r - 1] = picture.rowStale[r - count - 1];
    }
    for (int r = top; r < top + count; ++r) picture.rowStale[r - 1] = true;
  }
  out += "\x1b[r";  // also homes the cursor
  picture.cursorKnown = false;
}

void Repaint(TerminalPicture& picture, std::uint8_t rows, std::string& out) {
  out += "\x1b[0m\x1b[r\x1b[H\x1b[2J";
  picture.pen = kResetStyle;
  picture.penKnown = true;
  picture.cursorKnown = true;
  picture.cursorRow = 1;
  picture.cursorColumn = 1;
  picture.rows = rows;
  picture.rowStale.fill(true);
  picture.valid = true;
}

void WriteCursor(TerminalPicture& picture, const TerminalFrame& next, int rows, const WriterOptions& options,
                 std::string& out) {
  bool visible = next.cursorVisible && next.cursorRow >= 1 && next.cursorRow <= rows && next.cursorColumn >= 1 &&
                 next.cursorColumn <= kScreenColumns;
  if (!visible) {
    if (!picture.cursorShownKnown || picture.cursorShown) out += "\x1b[?25l";
    picture.cursorShownKnown = true;
    picture.cursorShown = false;
    return;
  }
  MoveTo(picture, next.cursorRow, next.cursorColumn, out);
  if (options.cursorShapes && (!picture.shapeKnown || picture.shape != next.cursorShape)) {
    // Blinking forms, as the PC's cursor blinks.
    out += next.cursorShape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
    picture.shapeKnown = true;
    picture.shape = next.cursorShape;
  }
  if (!picture.cursorShownKnown || !picture.cursorShown) out += "\x1b[?25h";
  picture.cursorShownKnown = true;
  picture.cursorShown = true;
}

}  // namespace

void AppendFullSgr(const CellStyle& style, std::string& out) {
  out += "\x1b[0";
  if (style.colour) {
    out.push_back(';');
    AppendNumber(out, ForegroundCode(style.foreground));
    out.push_back(';');
    AppendNumber(out, BackgroundCode(style.background));
  }
  if (style.bold) out += ";1";
  if (style.underline) out += ";4";
  if (style.blink) out += ";5";
  if (style.reverse) out += ";7";
  out.push_back('m');
}

void InvalidatePicture(TerminalPicture& picture, std::uint8_t terminalRows) {
  picture.valid = false;
  picture.terminalRows = terminalRows;
  picture.cursorKnown = false;
  picture.penKnown = false;
  picture.cursorShownKnown = false;
  picture.shapeKnown = false;
}

void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out) {
  int rows = std::min<int>(next.rows, picture.terminalRows);
  if (picture.valid && picture.rows == next.rows) {
    for (const ScrollEvent& event : scrolls) {
      if (!ScrollFits(picture, event)) {
        picture.valid = false;
        break;
      }
      ApplyScroll(picture, event, out);
    }
  }
  if (!picture.valid || picture.rows != next.rows) Repaint(picture, next.rows, out);

  for (int r = 1; r <= rows; ++r) {
    bool stale = picture.rowStale[r - 1];
    for (int c = 1; c <= kScreenColumns; ++c) {
      CellLook look = LookOfCell(next.Char(r, c), next.Attr(r, c), next.monochrome, next.blinkEnabled);
      if (stale || !(LookAt(picture, r, c) == look)) PutLook(picture, r, c, look, out);
    }
    picture.rowStale[r - 1] = false;
  }
  WriteCursor(picture, next, rows, options, out);
}
