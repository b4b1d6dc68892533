#include "platform/terminal/cursor_moves.h"

#include <cstdlib>

#include "platform/terminal/terminal_sequences.h"

namespace {

// Reprinting more unchanged cells than this to move right is never the cheapest.
constexpr int kMaxReprintCells = 8;

// Leaves out a column of 1, and the row too for the top left cell: row 5, column 1 goes out as ESC
// [ 5 H.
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

// Must mirror AppendCup: row 12, column 40 costs 3 + 2 + 1 + 2 = 8 bytes, the 1 being the
// semicolon.
std::size_t CupCost(int row, int column) {
  if (row == 1 && column == 1) return 3;
  return 3 + DigitCount(row) + (column == 1 ? 0 : 1 + DigitCount(column));
}

}  // namespace

std::size_t ReprintCost(const TerminalPicture& picture, const CellStyle* pen, int row, int from, int column) {
  if (!pen || picture.rowStale[row - 1] || column - from > kMaxReprintCells) return 0;
  std::size_t bytes = 0;
  for (int c = from; c < column; ++c) {
    const CellLook& look = LookAt(picture, row, c);
    if (!(look.style == *pen) || look.glyph == kUnknownLook.glyph) return 0;
    bytes += look.glyph >= 0x20 && look.glyph < 0x7F ? 1 : Utf8Length(Cp437ToUnicode(look.glyph));
  }
  return bytes;
}

namespace {

// Stay must remain 0 in both enums: MovePlan holds the ways as plain bytes, and its defaults of 0
// have to mean no move.
enum class Vertical : std::uint8_t { Stay, LineFeed, LineFeeds, Down, Up, Absolute };

// Line feeds cheaper than CUD (ESC [ n B): up to three rows.
constexpr int kMostLineFeeds = 3;
enum class Horizontal : std::uint8_t { Stay, CarriageReturn, Backspace, Forward, Back, Absolute, Reprint, ReturnReprint };

// The largest size_t, so it has to be tested for before any addition: one byte more would wrap it
// to 0, the cheapest cost of all.
constexpr std::size_t kNotPossible = static_cast<std::size_t>(-1);

// Bytes of a move that leaves the column alone, from the cursor's row to row.
// CUD and CUU stop at a margin they cross from inside; a line feed at the
// bottom margin scrolls (so do a few in a row); VPA is absolute.
std::size_t VerticalCost(const TerminalPicture& picture, int row, Vertical way) {
  int from = picture.cursorRow;
  int lines = std::abs(row - from);
  if (way == Vertical::Stay) return row == from ? 0 : kNotPossible;
  // With the scroll region unknown even the absolute move is refused, which leaves Stay or CUP.
  if (row == from || !picture.regionKnown) return kNotPossible;
  int top = picture.regionTop;
  int bottom = picture.regionBottom == 0 ? picture.terminalRows : picture.regionBottom;
  switch (way) {
    case Vertical::LineFeed:
      return row == from + 1 && from != bottom && from < picture.terminalRows ? 1 : kNotPossible;
    case Vertical::LineFeeds:
      // None of them may reach the bottom margin from inside, which would scroll.
      return lines >= 2 && lines <= kMostLineFeeds && row > from && row <= picture.terminalRows &&
                     (from > bottom || row <= bottom)
                 ? static_cast<std::size_t>(lines)
                 : kNotPossible;
    // With margins at rows 5 and 20, going from 18 to 22 is refused because the cursor would stop
    // at 20; 21 to 23 starts below the margin and is allowed.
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

// Bytes of a move along the row from the cursor's column to column, with
// pen the pen cells are reprinted in (nullptr: none known).
std::size_t HorizontalCost(const TerminalPicture& picture, const CellStyle* pen, int row, int column,
                           Horizontal way) {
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
      if (std::size_t bytes = ReprintCost(picture, pen, row, picture.cursorColumn, column); bytes > 0) return bytes;
      return kNotPossible;
    // The cells priced are those of the target row, not of the row the cursor leaves; the extra
    // byte is the carriage return.
    case Horizontal::ReturnReprint:
      if (column == 1 || dc == 0) return kNotPossible;
      if (std::size_t bytes = ReprintCost(picture, pen, row, 1, column); bytes > 0) return 1 + bytes;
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
    case Vertical::LineFeeds:
      out.append(static_cast<std::size_t>(row - picture.cursorRow), '\n');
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
      // No pen sequence goes out here, so the terminal must already have the pen the plan was made
      // with.
      for (int c = picture.cursorColumn; c < column; ++c) AppendGlyph(out, LookAt(picture, row, c).glyph);
      break;
    case Horizontal::ReturnReprint:
      out.push_back('\r');
      for (int c = 1; c < column; ++c) AppendGlyph(out, LookAt(picture, row, c).glyph);
      break;
  }
}

constexpr Vertical kVerticals[] = {Vertical::Stay, Vertical::LineFeed, Vertical::LineFeeds, Vertical::Down,
                                   Vertical::Up, Vertical::Absolute};
constexpr Horizontal kHorizontals[] = {Horizontal::Stay,    Horizontal::CarriageReturn, Horizontal::Backspace,
                                       Horizontal::Forward, Horizontal::Back,           Horizontal::Absolute,
                                       Horizontal::Reprint, Horizontal::ReturnReprint};

// The fewest bytes a way along the row can take: a reprint is at least a
// byte a cell it passes over. The other ways cost what they cost.
std::size_t HorizontalFloor(const TerminalPicture& picture, int column, Horizontal way) {
  switch (way) {
    case Horizontal::Reprint:
      return column > picture.cursorColumn ? static_cast<std::size_t>(column - picture.cursorColumn) : kNotPossible;
    case Horizontal::ReturnReprint:
      return column > 1 && column != picture.cursorColumn ? static_cast<std::size_t>(column) : kNotPossible;
    default:
      return 0;
  }
}

bool IsReprint(Horizontal way) { return way == Horizontal::Reprint || way == Horizontal::ReturnReprint; }

// PlanMove, inlined into MoveTo, which every printed cell goes through. The
// first of the cheapest ways wins, CUP before all; a reprint, which reads the
// cells it passes over, is costed only where its floor could beat the best so far.
inline MovePlan Plan(const TerminalPicture& picture, int row, int column, const CellStyle* pen) {
  MovePlan plan;
  plan.row = static_cast<std::uint8_t>(row);
  plan.column = static_cast<std::uint8_t>(column);
  if (picture.cursorKnown && picture.cursorRow == row && picture.cursorColumn == column) {
    plan.cup = false;
    return plan;
  }
  plan.bytes = CupCost(row, column);
  if (!picture.cursorKnown) return plan;
  constexpr std::size_t kNotCosted = kNotPossible - 1;
  std::size_t acrossCost[std::size(kHorizontals)];
  for (std::size_t h = 0; h < std::size(kHorizontals); ++h) {
    acrossCost[h] = IsReprint(kHorizontals[h]) ? kNotCosted : HorizontalCost(picture, pen, row, column, kHorizontals[h]);
  }
  for (Vertical vertical : kVerticals) {
    std::size_t down = VerticalCost(picture, row, vertical);
    if (down == kNotPossible) continue;
    for (std::size_t h = 0; h < std::size(kHorizontals); ++h) {
      std::size_t& across = acrossCost[h];
      if (across == kNotCosted) {
        const std::size_t floor = HorizontalFloor(picture, column, kHorizontals[h]);
        if (floor == kNotPossible || down + floor >= plan.bytes) continue;
        across = HorizontalCost(picture, pen, row, column, kHorizontals[h]);
      }
      if (across == kNotPossible || down + across >= plan.bytes) continue;
      plan.cup = false;
      plan.bytes = down + across;
      plan.vertical = static_cast<std::uint8_t>(vertical);
      plan.horizontal = static_cast<std::uint8_t>(kHorizontals[h]);
    }
  }
  return plan;
}

inline void Send(TerminalPicture& picture, const MovePlan& plan, std::string& out) {
  if (plan.cup) {
    AppendCup(out, plan.row, plan.column);
  } else {
    // The vertical move goes first because reprinted cells belong to the target row. Both moves
    // count from the old position, so the picture is updated only after them.
    AppendVertical(picture, plan.row, static_cast<Vertical>(plan.vertical), out);
    AppendHorizontal(picture, plan.row, plan.column, static_cast<Horizontal>(plan.horizontal), out);
  }
  picture.cursorKnown = true;
  picture.cursorRow = plan.row;
  picture.cursorColumn = plan.column;
}

}  // namespace

MovePlan PlanMove(const TerminalPicture& picture, int row, int column, const CellStyle* pen) {
  return Plan(picture, row, column, pen);
}

void SendMove(TerminalPicture& picture, const MovePlan& plan, std::string& out) { Send(picture, plan, out); }

// A step of up to this many cells right along the row, over cells of one
// byte each in the pen, is best made by printing them again: CUF takes three
// bytes for one cell and four for more, every other way as many or more.
constexpr int kShortestReprint = 3;

void MoveTo(TerminalPicture& picture, int row, int column, std::string& out) {
  if (picture.cursorKnown && picture.cursorRow == row && picture.cursorColumn == column) return;
  const CellStyle* pen = picture.penKnown ? &picture.pen : nullptr;
  // The common step over a few cells left as they are, without weighing every way.
  if (picture.cursorKnown && picture.cursorRow == row && column > picture.cursorColumn &&
      column - picture.cursorColumn <= kShortestReprint &&
      ReprintCost(picture, pen, row, picture.cursorColumn, column) ==
          static_cast<std::size_t>(column - picture.cursorColumn)) {
    MovePlan reprint;
    reprint.cup = false;
    reprint.row = static_cast<std::uint8_t>(row);
    reprint.column = static_cast<std::uint8_t>(column);
    reprint.vertical = static_cast<std::uint8_t>(Vertical::Stay);
    reprint.horizontal = static_cast<std::uint8_t>(Horizontal::Reprint);
    Send(picture, reprint, out);
    return;
  }
  Send(picture, Plan(picture, row, column, pen), out);
}

// The run starts at column 1, so column 9 takes exactly the 8 cells allowed and column 10 is out
// of reach.
bool ReprintMayReach(int column) { return column <= kMaxReprintCells + 1; }
