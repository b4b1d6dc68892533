#include "platform/terminal/row_writer.h"

#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/sgr_codes.h"
#include "platform/terminal/terminal_sequences.h"

void MoveAndSetPen(TerminalPicture& picture, int row, int column, const CellStyle& style, const WriterOptions& options,
                   std::string& out) {
  // The pen changes either way: set first, cells between in the new pen can be
  // printed again to move over them, which is often shorter than a move.
  if (picture.penKnown && !(picture.pen == style) && picture.cursorKnown && column > 1 &&
      LookAt(picture, row, column - 1).style == style) {
    if (picture.cursorRow == row && picture.cursorColumn < column) {
      // In the old pen nothing beats CUF here: the cells just left of column
      // cannot be printed again in it, and CHA and CUP are no shorter.
      const std::size_t reprint = ReprintCost(picture, &style, row, picture.cursorColumn, column);
      if (reprint > 0 && reprint < CountedCost(column - picture.cursorColumn)) {
        SetPen(picture, style, options, out);
        MoveTo(picture, row, column, out);
        return;
      }
    } else if (ReprintMayReach(column)) {
      const MovePlan now = PlanMove(picture, row, column, &picture.pen);
      const MovePlan later = PlanMove(picture, row, column, &style);
      if (later.bytes < now.bytes) {
        SetPen(picture, style, options, out);
        SendMove(picture, later, out);
      } else {
        SendMove(picture, now, out);
        SetPen(picture, style, options, out);
      }
      return;
    }
  }
  MoveTo(picture, row, column, out);
  SetPen(picture, style, options, out);
}

void PutLook(TerminalPicture& picture, int row, int column, const CellLook& look, const WriterOptions& options,
             std::string& out) {
  if (picture.penKnown && picture.pen == look.style) {
    // Most cells: the pen is theirs already and the cursor stands there.
    if (!picture.cursorKnown || picture.cursorRow != row || picture.cursorColumn != column) MoveTo(picture, row, column, out);
  } else {
    MoveAndSetPen(picture, row, column, look.style, options, out);
  }
  AppendGlyph(out, look.glyph);
  LookAt(picture, row, column) = look;
  if (column == kScreenColumns) {
    // The cursor now waits at the margin; where the next byte lands differs between terminals.
    picture.cursorKnown = false;
  } else {
    picture.cursorColumn = static_cast<std::uint8_t>(column + 1);
  }
}

namespace {

// After a cell put, the cells from c on that differ, in the pen, and are ASCII
// letters or signs (not blanks, which may be erased instead) follow as they
// are: the cursor stands at each already, so PutLook would only print it.
// Gives the column after them; the last column is left to PutLook, since the
// cursor waits at the margin after it.
int PutPlainRun(TerminalPicture& picture, const CellLook* want, int row, int c, bool stale, std::string& out) {
  if (!picture.penKnown || !picture.cursorKnown || picture.cursorRow != row || picture.cursorColumn != c) return c;
  CellLook* shown = &LookAt(picture, row, 1);
  while (c < kScreenColumns) {
    const CellLook& look = want[c - 1];
    if (look.glyph <= 0x20 || look.glyph >= 0x7F || !(look.style == picture.pen) || (!stale && shown[c - 1] == look)) {
      break;
    }
    out.push_back(static_cast<char>(look.glyph));
    shown[c - 1] = look;
    ++c;
  }
  picture.cursorColumn = static_cast<std::uint8_t>(c);
  return c;
}

}  // namespace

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
        MoveAndSetPen(picture, row, c, look.style, options, out);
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
    c = PutPlainRun(picture, want, row, c, stale, out);
  }
  picture.rowStale[row - 1] = false;
}


void WriteRows(TerminalPicture& picture, const FrameLooks& wants, int rows, const WriterOptions& options,
               std::string& out) {
  for (int r = 1; r <= rows; ++r) WriteRow(picture, RowLooks(wants, r), r, options, out);
}

