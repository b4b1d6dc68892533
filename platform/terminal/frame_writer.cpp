#include "platform/terminal/frame_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

constexpr char kCsi[] = "\x1b[";

// Reprinting more unchanged cells than this to move right is never the cheapest.
constexpr int kMaxReprintCells = 8;

std::size_t DigitCount(int n) {
  std::size_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// A control sequence with one count, left out when it is 1 (the default).
std::size_t CountedCost(int n) { return n == 1 ? 3 : 3 + DigitCount(n); }

void AppendCounted(std::string& out, int n, char final) {
  out += kCsi;
  if (n != 1) AppendNumber(out, n);
  out.push_back(final);
}

CellLook& LookAt(TerminalPicture& picture, int row, int column) {
  return picture.looks[static_cast<std::size_t>(row - 1) * kScreenColumns + (column - 1)];
}

const CellLook& LookAt(const TerminalPicture& picture, int row, int column) {
  return picture.looks[static_cast<std::size_t>(row - 1) * kScreenColumns + (column - 1)];
}

// SGR numbers for the colours of an ANSI index: 30..37 / 90..97, 40..47 / 100..107.
int ForegroundCode(std::uint8_t index) { return index < 8 ? 30 + index : 90 + (index - 8); }
int BackgroundCode(std::uint8_t index) { return index < 8 ? 40 + index : 100 + (index - 8); }

// The terminal's style right after SGR 0 as far as the PC is concerned: its own
// colours, no attributes.
constexpr CellStyle kResetStyle{false, 7, 0, false, false, false, false};

bool IsPlain(const CellStyle& style) { return !style.bold && !style.underline && !style.reverse && !style.blink; }

// Whether erased and scrolled-in cells take exactly this style: the terminal's
// own colours always; other colours only where it erases with the current
// background. Never with attributes: terminals differ in which they keep.
bool ErasesIn(const CellStyle& style, const WriterOptions& options) {
  return IsPlain(style) && (!style.colour || options.backgroundColourErase);
}

// The look of a cell the terminal has just erased with the current pen.
CellLook ErasedLook(const TerminalPicture& picture) { return CellLook{' ', picture.pen}; }

// "code;code;...m" without the CSI: from scratch, or changing pen into style.
void FullSgrCodes(const CellStyle& style, std::string& codes) {
  codes.assign(1, '0');
  auto add = [&](int code) {
    codes.push_back(';');
    AppendNumber(codes, code);
  };
  if (style.colour) {
    add(ForegroundCode(style.foreground));
    add(BackgroundCode(style.background));
  }
  if (style.bold) add(1);
  if (style.underline) add(4);
  if (style.blink) add(5);
  if (style.reverse) add(7);
  codes.push_back('m');
}

void ChangeSgrCodes(const CellStyle& pen, const CellStyle& style, std::string& codes) {
  codes.clear();
  auto add = [&](int code) {
    if (!codes.empty()) codes.push_back(';');
    AppendNumber(codes, code);
  };
  if (style.colour) {
    if (!pen.colour || pen.foreground != style.foreground) add(ForegroundCode(style.foreground));
    if (!pen.colour || pen.background != style.background) add(BackgroundCode(style.background));
  } else if (pen.colour) {
    add(39);  // the terminal's own colours again
    add(49);
  }
  struct Flag {
    bool was, wanted;  // in pen, in style
    int on, off;       // SGR codes
  };
  const Flag flags[] = {
      {pen.bold, style.bold, 1, 22},
      {pen.underline, style.underline, 4, 24},
      {pen.blink, style.blink, 5, 25},
      {pen.reverse, style.reverse, 7, 27},
  };
  for (const Flag& flag : flags) {
    if (flag.was != flag.wanted) add(flag.wanted ? flag.on : flag.off);
  }
  codes.push_back('m');
}

void SetPen(TerminalPicture& picture, const CellStyle& style, const WriterOptions& options, std::string& out) {
  if (picture.penKnown && picture.pen == style) return;
  std::string full;
  FullSgrCodes(style, full);
  // The Linux console shows a bright foreground as bold, which a later dark
  // colour does not undo: going back to a dark one starts afresh there.
  bool dropsBright =
      options.linuxConsole && style.colour && picture.pen.colour && picture.pen.foreground >= 8 && style.foreground < 8;
  out += kCsi;
  if (picture.penKnown && !dropsBright) {
    std::string change;
    ChangeSgrCodes(picture.pen, style, change);
    out += change.size() < full.size() ? change : full;
  } else {
    out += full;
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

void AppendGlyph(std::string& out, std::uint8_t glyph) { AppendUtf8(out, Cp437ToUnicode(glyph)); }

// Bytes needed to reach column by printing the unchanged cells from column
// from on again; 0 when that is not possible.
std::size_t ReprintCost(const TerminalPicture& picture, int row, int from, int column) {
  if (!picture.penKnown || picture.rowStale[row - 1] || column - from > kMaxReprintCells) return 0;
  std::size_t bytes = 0;
  for (int c = from; c < column; ++c) {
    const CellLook& look = LookAt(picture, row, c);
    if (!(look.style == picture.pen)) return 0;
    bytes += Utf8Length(Cp437ToUnicode(look.glyph));
  }
  return bytes;
}

enum class Vertical : std::uint8_t { Stay, LineFeed, Down, Up, Absolute };
enum class Horizontal : std::uint8_t { Stay, CarriageReturn, Backspace, Forward, Back, Absolute, Reprint, ReturnReprint };

constexpr std::size_t kNotPossible = static_cast<std::size_t>(-1);

// Bytes of a move that leaves the column alone, from the cursor's row to row.
// CUD and CUU stop at a margin they cross from inside; a line feed at the
// bottom margin scrolls; VPA is absolute.
std::size_t VerticalCost(const TerminalPicture& picture, int row, Vertical way) {
  int from = picture.cursorRow;
  int lines = std::abs(row - from);
  if (way == Vertical::Stay) return row == from ? 0 : kNotPossible;
  if (row == from || !picture.regionKnown) return kNotPossible;
  int top = picture.regionTop;
  int bottom = picture.regionBottom == 0 ? picture.terminalRows : picture.regionBottom;
  switch (way) {
    case Vertical::LineFeed:
      return row == from + 1 && from != bottom && from < picture.terminalRows ? 1 : kNotPossible;
    case Vertical::Down:
      return row > from && (from > bottom || row <= bottom) ? CountedCost(lines) : kNotPossible;
    case Vertical::Up:
      return row < from && (from < top || row >= top) ? CountedCost(lines) : kNotPossible;
    case Vertical::Absolute:
      return CountedCost(row);
    case Vertical::Stay:
      break;
  }
  return kNotPossible;
}

// Bytes of a move along the row from the cursor's column to column.
std::size_t HorizontalCost(const TerminalPicture& picture, int row, int column, Horizontal way) {
  int dc = column - picture.cursorColumn;
  switch (way) {
    case Horizontal::Stay:
      return dc == 0 ? 0 : kNotPossible;
    case Horizontal::CarriageReturn:
      return column == 1 && dc != 0 ? 1 : kNotPossible;
    case Horizontal::Backspace:
      return dc == -1 ? 1 : kNotPossible;
    case Horizontal::Forward:
      return dc > 0 ? CountedCost(dc) : kNotPossible;
    case Horizontal::Back:
      return dc < 0 ? CountedCost(-dc) : kNotPossible;
    case Horizontal::Absolute:
      return dc != 0 ? CountedCost(column) : kNotPossible;
    case Horizontal::Reprint:
      if (dc <= 0) return kNotPossible;
      if (std::size_t bytes = ReprintCost(picture, row, picture.cursorColumn, column); bytes > 0) return bytes;
      return kNotPossible;
    case Horizontal::ReturnReprint:
      if (column == 1 || dc == 0) return kNotPossible;
      if (std::size_t bytes = ReprintCost(picture, row, 1, column); bytes > 0) return 1 + bytes;
      return kNotPossible;
  }
  return kNotPossible;
}

void AppendVertical(const TerminalPicture& picture, int row, Vertical way, std::string& out) {
  switch (way) {
    case Vertical::Stay:
      break;
    case Vertical::LineFeed:
      out.push_back('\n');
      break;
    case Vertical::Down:
      AppendCounted(out, row - picture.cursorRow, 'B');
      break;
    case Vertical::Up:
      AppendCounted(out, picture.cursorRow - row, 'A');
      break;
    case Vertical::Absolute:
      AppendCounted(out, row, 'd');
      break;
  }
}

void AppendHorizontal(const TerminalPicture& picture, int row, int column, Horizontal way, std::string& out) {
  switch (way) {
    case Horizontal::Stay:
      break;
    case Horizontal::CarriageReturn:
      out.push_back('\r');
      break;
    case Horizontal::Backspace:
      out.push_back('\b');
      break;
    case Horizontal::Forward:
      AppendCounted(out, column - picture.cursorColumn, 'C');
      break;
    case Horizontal::Back:
      AppendCounted(out, picture.cursorColumn - column, 'D');
      break;
    case Horizontal::Absolute:
      AppendCounted(out, column, 'G');
      break;
    case Horizontal::Reprint:
      for (int c = picture.cursorColumn; c < column; ++c) AppendGlyph(out, LookAt(picture, row, c).glyph);
      break;
    case Horizontal::ReturnReprint:
      out.push_back('\r');
      for (int c = 1; c < column; ++c) AppendGlyph(out, LookAt(picture, row, c).glyph);
      break;
  }
}

constexpr Vertical kVerticals[] = {Vertical::Stay, Vertical::LineFeed, Vertical::Down, Vertical::Up,
                                   Vertical::Absolute};
constexpr Horizontal kHorizontals[] = {Horizontal::Stay,    Horizontal::CarriageReturn, Horizontal::Backspace,
                                       Horizontal::Forward, Horizontal::Back,           Horizontal::Absolute,
                                       Horizontal::Reprint, Horizontal::ReturnReprint};

// Puts the terminal cursor at (row, column) the cheapest way this writer knows:
// CUP, or a move along the column (LF, CUD, CUU, VPA) and one along the row
// (CR, BS, CUF, CUB, CHA, or the cells between printed again, after a CR or not).
void MoveTo(TerminalPicture& picture, int row, int column, std::string& out) {
  if (picture.cursorKnown && picture.cursorRow == row && picture.cursorColumn == column) return;
  bool cup = true;
  std::size_t bestCost = CupCost(row, column);
  Vertical bestVertical = Vertical::Stay;
  Horizontal bestHorizontal = Horizontal::Stay;
  if (picture.cursorKnown) {
    std::size_t acrossCost[std::size(kHorizontals)];
    for (std::size_t h = 0; h < std::size(kHorizontals); ++h) {
      acrossCost[h] = HorizontalCost(picture, row, column, kHorizontals[h]);
    }
    for (Vertical vertical : kVerticals) {
      std::size_t down = VerticalCost(picture, row, vertical);
      if (down == kNotPossible) continue;
      for (std::size_t h = 0; h < std::size(kHorizontals); ++h) {
        Horizontal horizontal = kHorizontals[h];
        std::size_t across = acrossCost[h];
        if (across == kNotPossible || down + across >= bestCost) continue;
        cup = false;
        bestCost = down + across;
        bestVertical = vertical;
        bestHorizontal = horizontal;
      }
    }
  }
  if (cup) {
    AppendCup(out, row, column);
  } else {
    AppendVertical(picture, row, bestVertical, out);
    AppendHorizontal(picture, row, column, bestHorizontal, out);
  }
  picture.cursorKnown = true;
  picture.cursorRow = static_cast<std::uint8_t>(row);
  picture.cursorColumn = static_cast<std::uint8_t>(column);
}

void PutLook(TerminalPicture& picture, int row, int column, const CellLook& look, const WriterOptions& options,
             std::string& out) {
  MoveTo(picture, row, column, out);
  SetPen(picture, look.style, options, out);
  AppendGlyph(out, look.glyph);
  LookAt(picture, row, column) = look;
  if (column == kScreenColumns) {
    // The cursor now waits at the margin; where the next byte lands differs between terminals.
    picture.cursorKnown = false;
  } else {
    picture.cursorColumn = static_cast<std::uint8_t>(column + 1);
  }
}

// Sets the terminal's scroll region; DECSTBM also homes the cursor.
void SetRegion(TerminalPicture& picture, int top, int bottom, std::string& out) {
  if (picture.regionKnown && picture.regionTop == top && picture.regionBottom == bottom) return;
  // Always both margins: the terminal may have more rows than the PC shows.
  out += kCsi;
  AppendNumber(out, top);
  out.push_back(';');
  AppendNumber(out, bottom);
  out.push_back('r');
  picture.regionKnown = true;
  picture.regionTop = static_cast<std::uint8_t>(top);
  picture.regionBottom = static_cast<std::uint8_t>(bottom);
  picture.cursorKnown = true;
  picture.cursorRow = 1;
  picture.cursorColumn = 1;
}

bool ScrollFits(const TerminalPicture& picture, const ScrollEvent& event) {
  return event.top >= 1 && event.bottom >= event.top && event.bottom <= picture.rows &&
         event.bottom <= picture.terminalRows && event.lines != 0;
}

// The look next shows at (row, column), with the NUL character shown as the blank it is.
CellLook NextLook(const TerminalFrame& next, int row, int column) {
  CellLook look = LookOfCell(next.Char(row, column), next.Attr(row, column), next.monochrome, next.blinkEnabled);
  if (look.glyph == 0) look.glyph = ' ';
  return look;
}

// Scrolls the terminal's rows top..bottom as the PC did and moves the known
// looks alike. The pen is first set to the style the new rows end in, so that
// the blank rows the terminal brings in already match where it can.
void ApplyScroll(TerminalPicture& picture, const TerminalFrame& next, const ScrollEvent& event,
                 const WriterOptions& options, std::string& out) {
  int top = event.top;
  int bottom = event.bottom;
  int height = bottom - top + 1;
  int count = std::abs(event.lines);
  if (count >= height) {
    for (int r = top; r <= bottom; ++r) picture.rowStale[r - 1] = true;
    return;
  }
  bool up = event.lines > 0;
  CellLook fill = NextLook(next, up ? bottom : top, kScreenColumns);
  if (ErasesIn(fill.style, options)) SetPen(picture, fill.style, options, out);
  SetRegion(picture, top, bottom, out);
  if (!options.linuxConsole) {
    AppendCounted(out, count, up ? 'S' : 'T');  // SU / SD: the cursor stays
  } else if (up) {
    MoveTo(picture, bottom, 1, out);
    out.append(static_cast<std::size_t>(count), '\n');
  } else {
    MoveTo(picture, top, 1, out);
    for (int i = 0; i < count; ++i) out += "\x1bM";
  }
  if (up) {
    for (int r = top; r <= bottom - count; ++r) {
      std::copy_n(&LookAt(picture, r + count, 1), kScreenColumns, &LookAt(picture, r, 1));
      picture.rowStale[r - 1] = picture.rowStale[r + count - 1];
    }
  } else {
    for (int r = bottom; r >= top + count; --r) {
      std::copy_n(&LookAt(picture, r - count, 1), kScreenColumns, &LookAt(picture, r, 1));
      picture.rowStale[r - 1] = picture.rowStale[r - count - 1];
    }
  }
  int firstNew = up ? bottom - count + 1 : top;
  int lastNew = up ? bottom : top + count - 1;
  bool filled = picture.penKnown && ErasesIn(picture.pen, options);
  for (int r = firstNew; r <= lastNew; ++r) {
    picture.rowStale[r - 1] = !filled;
    if (filled) std::fill_n(&LookAt(picture, r, 1), kScreenColumns, ErasedLook(picture));
  }
}

void Repaint(TerminalPicture& picture, std::uint8_t rows, std::string& out) {
  out += "\x1b[0m\x1b[r\x1b[H\x1b[2J";
  picture.pen = kResetStyle;
  picture.penKnown = true;
  picture.cursorKnown = true;
  picture.cursorRow = 1;
  picture.cursorColumn = 1;
  picture.regionKnown = true;
  picture.regionTop = 1;
  picture.regionBottom = 0;  // the whole terminal
  picture.rows = rows;
  // The clear leaves blanks in the terminal's own colours everywhere.
  picture.looks.fill(CellLook{' ', kResetStyle});
  picture.rowStale.fill(false);
  picture.valid = true;
}

// The looks of every row of a frame, row by row.
using FrameLooks = std::array<CellLook, kMaxScreenRows * kScreenColumns>;

const CellLook* RowLooks(const FrameLooks& looks, int row) {
  return &looks[static_cast<std::size_t>(row - 1) * kScreenColumns];
}

const CellLook* RowLooks(const TerminalPicture& picture, int row) { return &LookAt(picture, row, 1); }

void LooksOfFrame(const TerminalFrame& next, int rows, FrameLooks& looks) {
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      looks[static_cast<std::size_t>(r - 1) * kScreenColumns + (c - 1)] = NextLook(next, r, c);
    }
  }
}

// Looks are plain bytes without padding: rows compare as memory.
static_assert(std::has_unique_object_representations_v<CellLook>);
bool SameRow(const CellLook* a, const CellLook* b) { return std::memcmp(a, b, sizeof(CellLook) * kScreenColumns) == 0; }

// Brings one row to the looks of next: changed cells are printed, and runs of
// one blank look are erased (EL to the end of the row, ECH inside it) when that
// is shorter than printing the blanks that differ.
void WriteRow(TerminalPicture& picture, const CellLook* want, int row, const WriterOptions& options,
              std::string& out) {
  bool stale = picture.rowStale[row - 1];
  if (!stale && SameRow(want, RowLooks(picture, row))) return;
  auto differs = [&](int c) { return stale || !(LookAt(picture, row, c) == want[c - 1]); };
  int c = 1;
  while (c <= kScreenColumns) {
    if (!differs(c)) {
      ++c;
      continue;
    }
    const CellLook& look = want[c - 1];
    if (look.glyph == ' ' && ErasesIn(look.style, options)) {
      int end = c;
      while (end < kScreenColumns && want[end] == look) ++end;
      std::size_t blanks = 0;
      for (int k = c; k <= end; ++k) blanks += differs(k) ? 1 : 0;
      bool toEnd = end == kScreenColumns;
      bool moreAfter = false;
      for (int k = end + 1; k <= kScreenColumns && !moreAfter; ++k) moreAfter = differs(k);
      int length = end - c + 1;
      // ECH leaves the cursor where it is: what follows on the row needs a move.
      std::size_t eraseCost = toEnd ? 3 : CountedCost(length) + (moreAfter ? CountedCost(length) : 0);
      if (eraseCost < blanks) {
        MoveTo(picture, row, c, out);
        SetPen(picture, look.style, options, out);
        if (toEnd) {
          out += "\x1b[K";
        } else {
          AppendCounted(out, length, 'X');
        }
        for (int k = c; k <= end; ++k) LookAt(picture, row, k) = ErasedLook(picture);
        c = end + 1;
        continue;
      }
    }
    PutLook(picture, row, c, look, options, out);
    ++c;
  }
  picture.rowStale[row - 1] = false;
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

// A look as one number, for fast comparing and hashing.
std::uint64_t LookWord(const CellLook& look) {
  static_assert(sizeof(CellLook) == sizeof(std::uint64_t));
  std::uint64_t word;
  std::memcpy(&word, &look, sizeof word);
  return word;
}

// FNV-1a over the row's looks, a cell at a time, in four interleaved lanes
// (one chain of multiplications would be four times slower), folded at the end.
std::uint64_t RowHash(const CellLook* row) {
  static_assert(kScreenColumns % 4 == 0);
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t lanes[4] = {14695981039346656037ull, 1, 2, 3};
  for (int c = 0; c < kScreenColumns; c += 4) {
    for (int lane = 0; lane < 4; ++lane) lanes[lane] = (lanes[lane] ^ LookWord(row[c + lane])) * kPrime;
  }
  std::uint64_t hash = lanes[0];
  for (int lane = 1; lane < 4; ++lane) hash = (hash ^ lanes[lane]) * kPrime;
  return hash;
}

// Roughly the bytes WriteRow sends to turn a row showing have (nullptr:
// unknown) into want: the cells that differ, a move before each run of them
// (or the few unchanged cells between printed again), and the blanks the row
// ends in as one erase.
int RowCostEstimate(const CellLook* want, const CellLook* have, const WriterOptions& options) {
  constexpr int kMoveBytes = 5;
  constexpr int kEraseBytes = 3;
  std::uint64_t wanted[kScreenColumns];
  std::uint64_t shown[kScreenColumns];
  for (int c = 0; c < kScreenColumns; ++c) {
    wanted[c] = LookWord(want[c]);
    shown[c] = have == nullptr ? ~wanted[c] : LookWord(have[c]);
  }
  int tail = kScreenColumns;
  const CellLook& last = want[kScreenColumns - 1];
  if (last.glyph == ' ' && ErasesIn(last.style, options)) {
    while (tail > 0 && wanted[tail - 1] == wanted[kScreenColumns - 1]) --tail;
  }
  int bytes = 0;
  int gap = kMoveBytes;  // the way over the unchanged cells before the next change
  for (int c = 0; c < tail; ++c) {
    if (shown[c] != wanted[c]) {
      bytes += 1 + gap;
      gap = 0;
    } else {
      gap = std::min(gap + 1, kMoveBytes);
    }
  }
  for (int c = tail; c < kScreenColumns; ++c) {
    if (shown[c] != wanted[c]) return bytes + kEraseBytes + gap;
  }
  return bytes;
}

// A scroll of the terminal the writer found by itself, and the bytes it is
// expected to save.
struct FoundScroll {
  ScrollEvent event;
  int saving = 0;
};

// Looks for rows of next that the terminal shows already, moved up or down
// by the same count, as a frame redrawn after a page move has them: when
// scrolling a band of rows saves more bytes than the scroll costs, gives the
// best such band. Rows are compared by hash first, so that this stays cheap.
class ScrollFinder {
 public:
  ScrollFinder(const TerminalPicture& picture, const FrameLooks& wants, int rows, const WriterOptions& options)
      : picture_(picture), wants_(wants), rows_(rows), options_(options) {}

  std::optional<FoundScroll> Find() {
    bool anyChanged = false;
    for (int r = 1; r <= rows_; ++r) {
      changed_[r - 1] = picture_.rowStale[r - 1] || !SameRow(RowLooks(wants_, r), RowLooks(picture_, r));
      anyChanged = anyChanged || changed_[r - 1];
      inPlaceCost_[r - 1] = -1;
    }
    if (!anyChanged) return std::nullopt;
    for (int r = 1; r <= rows_; ++r) {
      if (!picture_.rowStale[r - 1]) oldHash_[r - 1] = RowHash(RowLooks(picture_, r));
      if (changed_[r - 1]) newHash_[r - 1] = RowHash(RowLooks(wants_, r));
    }
    std::optional<FoundScroll> best;
    for (int lines = 1 - rows_; lines < rows_; ++lines) {
      if (lines == 0) continue;
      // The rows that would show right after the shift and do not now, in runs.
      // Each run is a band; so is the span of them all when there are several.
      int spanFirst = 0;
      int spanLast = 0;
      int runFirst = 0;
      int runLast = 0;
      int runs = 0;
      for (int r = 1; r <= rows_ + 1; ++r) {
        if (r <= rows_ && Gains(r, lines)) {
          if (spanFirst == 0) spanFirst = r;
          spanLast = r;
          if (runFirst == 0) runFirst = r;
          runLast = r;
        } else if (runFirst != 0) {
          Consider(runFirst, runLast, lines, best);
          runFirst = 0;
          ++runs;
        }
      }
      if (runs > 1) Consider(spanFirst, spanLast, lines, best);
    }
    return best;
  }

 private:
  // Row r of next equals what the terminal shows lines rows further down, and not what it shows there.
  bool Gains(int r, int lines) const {
    int source = r + lines;
    if (!changed_[r - 1] || source < 1 || source > rows_ || picture_.rowStale[source - 1]) return false;
    return newHash_[r - 1] == oldHash_[source - 1] && SameRow(RowLooks(wants_, r), RowLooks(picture_, source));
  }

  int InPlaceCost(int r) {
    int& cost = inPlaceCost_[r - 1];
    if (cost < 0) {
      cost = changed_[r - 1] ? RowCostEstimate(RowLooks(wants_, r),
                                               picture_.rowStale[r - 1] ? nullptr : RowLooks(picture_, r), options_)
                             : 0;
    }
    return cost;
  }

  // The band that moves rows first..last of next into place, and what it saves.
  void Consider(int first, int last, int lines, std::optional<FoundScroll>& best) {
    int top = lines > 0 ? first : first + lines;
    int bottom = lines > 0 ? last + lines : last;
    ScrollEvent event{static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(bottom), lines};
    int cost = ScrollCost(event);
    // Most of the saving is in the rows that come right: when they do not pay
    // for the scroll, the band is not looked at further.
    int bound = -cost;
    for (int r = first; r <= last; ++r) bound += InPlaceCost(r);
    if (bound <= 0 || (best && bound <= best->saving)) return;
    std::optional<CellLook> blank = ScrolledInLook(event);
    std::array<CellLook, kScreenColumns> blankRow;
    if (blank) blankRow.fill(*blank);
    int saving = -cost;
    for (int r = top; r <= bottom; ++r) {
      int source = r + lines;
      const CellLook* basis = nullptr;
      if (source >= top && source <= bottom) {
        if (!picture_.rowStale[source - 1]) basis = RowLooks(picture_, source);
      } else if (blank) {
        basis = blankRow.data();
      }
      saving += InPlaceCost(r) - RowCostEstimate(RowLooks(wants_, r), basis, options_);
    }
    if (saving > 0 && (!best || saving > best->saving)) best = FoundScroll{event, saving};
  }

  // The look of the rows the terminal brings in, as ApplyScroll leaves them; none when unknown.
  std::optional<CellLook> ScrolledInLook(const ScrollEvent& event) const {
    const CellLook& fill = RowLooks(wants_, event.lines > 0 ? event.bottom : event.top)[kScreenColumns - 1];
    if (ErasesIn(fill.style, options_)) return CellLook{' ', fill.style};
    if (picture_.penKnown && ErasesIn(picture_.pen, options_)) return CellLook{' ', picture_.pen};
    return std::nullopt;
  }

  // Roughly the bytes of the pen, the region and the scroll ApplyScroll sends.
  int ScrollCost(const ScrollEvent& event) const {
    constexpr int kPenBytes = 8;
    constexpr int kMoveBytes = 5;
    int count = std::abs(event.lines);
    int bytes = 0;
    const CellLook& fill = RowLooks(wants_, event.lines > 0 ? event.bottom : event.top)[kScreenColumns - 1];
    if (ErasesIn(fill.style, options_) && !(picture_.penKnown && picture_.pen == fill.style)) bytes += kPenBytes;
    if (!picture_.regionKnown || picture_.regionTop != event.top || picture_.regionBottom != event.bottom) {
      bytes += static_cast<int>(4 + DigitCount(event.top) + DigitCount(event.bottom)) + kMoveBytes;
    }
    if (!options_.linuxConsole) return bytes + static_cast<int>(CountedCost(count));
    // Line feeds at the bottom margin, or reverse index at the top one.
    return bytes + kMoveBytes + (event.lines > 0 ? count : 2 * count);
  }

  const TerminalPicture& picture_;
  const FrameLooks& wants_;
  int rows_;
  const WriterOptions& options_;
  std::array<bool, kMaxScreenRows> changed_{};          // row differs from what the terminal shows there
  std::array<std::uint64_t, kMaxScreenRows> oldHash_{};  // of what the terminal shows (rows not stale)
  std::array<std::uint64_t, kMaxScreenRows> newHash_{};  // of next (changed rows)
  std::array<int, kMaxScreenRows> inPlaceCost_{};        // RowCostEstimate against the row there; -1: not yet
};

void WriteRows(TerminalPicture& picture, const FrameLooks& wants, int rows, const WriterOptions& options,
               std::string& out) {
  for (int r = 1; r <= rows; ++r) WriteRow(picture, RowLooks(wants, r), r, options, out);
}

}  // namespace

void AppendFullSgr(const CellStyle& style, std::string& out) {
  std::string codes;
  FullSgrCodes(style, codes);
  out += kCsi;
  out += codes;
}

void InvalidatePicture(TerminalPicture& picture, std::uint8_t terminalRows) {
  picture.valid = false;
  picture.terminalRows = terminalRows;
  picture.cursorKnown = false;
  picture.penKnown = false;
  picture.regionKnown = false;
  picture.cursorShownKnown = false;
  picture.shapeKnown = false;
}

void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out) {
  int rows = std::min<int>(next.rows, picture.terminalRows);
  bool shown = picture.valid && picture.rows == next.rows;
  if (shown) {
    for (const ScrollEvent& event : scrolls) {
      if (!ScrollFits(picture, event)) {
        picture.valid = false;
        break;
      }
      ApplyScroll(picture, next, event, options, out);
    }
  }
  if (!picture.valid || picture.rows != next.rows) Repaint(picture, next.rows, out);

  FrameLooks wants;
  LooksOfFrame(next, rows, wants);
  std::optional<FoundScroll> found;
  if (shown && scrolls.empty() && options.findScrolls) found = ScrollFinder(picture, wants, rows, options).Find();
  if (!found) {
    WriteRows(picture, wants, rows, options, out);
    WriteCursor(picture, next, rows, options, out);
    return;
  }
  // The saving was estimated: the scroll is sent only if the frame is really shorter with it.
  TerminalPicture scrolled = picture;
  std::string withScroll;
  ApplyScroll(scrolled, next, found->event, options, withScroll);
  WriteRows(scrolled, wants, rows, options, withScroll);
  WriteCursor(scrolled, next, rows, options, withScroll);
  std::string without;
  WriteRows(picture, wants, rows, options, without);
  WriteCursor(picture, next, rows, options, without);
  if (withScroll.size() < without.size()) {
    picture = scrolled;
    out += withScroll;
  } else {
    out += without;
  }
}
