#pragma once
// Sideways moves of rows the terminal shows already (the page scrolled left
// or right): the row is shifted in place with delete-character (DCH) or
// insert-character (ICH), so that only the cells that come in at the edge and
// the cut marks are written, where that is shorter than writing the row.

#include <string>

#include "platform/terminal/terminal_picture.h"

// Most columns a row is looked at shifted by, either way.
inline constexpr int kMaxRowShift = 16;

// Shifts the cells of row from column on by shift columns (positive: to the
// left, with DCH; negative: to the right, with ICH) and notes the looks moved
// alike; the cells that come in are blanks in the pen where the terminal
// erases in it, unknown otherwise.
void ShiftRowCells(TerminalPicture& picture, int row, int column, int shift, const WriterOptions& options,
                   std::string& out);

// Brings row to want as WriteRow does, first shifting it sideways when the
// shifted row the terminal shows matches want better and the whole row is
// shorter for it (measured with the writer's own bytes).
void WriteRowShifting(TerminalPicture& picture, const CellLook* want, int row, const WriterOptions& options,
                      std::string& out);

// About the cells a sideways shift would put right on row beyond those right
// in place, by the cheap count WriteRowShifting chooses its shift by; 0 when
// it would not shift.
int SidewaysGain(const TerminalPicture& picture, const CellLook* want, int row, const WriterOptions& options);

// Those of rows 1..rows that are in which brought to wants, each with WriteRowShifting.
void WriteRowsShifting(TerminalPicture& picture, const FrameLooks& wants, int rows, RowSet which,
                       const WriterOptions& options, std::string& out);
