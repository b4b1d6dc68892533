#pragma once
// Moving the terminal's cursor: the cost of every way to reach a cell (CUP,
// or a move along the column and one along the row, or printing the cells
// between again) and the cheapest one sent.

#include <string>

#include "platform/terminal/terminal_picture.h"

// Puts the terminal cursor at (row, column) the cheapest way this writer knows:
// CUP, or a move along the column (line feeds, CUD, CUU, VPA) and one along the row
// (CR, BS, CUF, CUB, CHA, or the cells between printed again, after a CR or not).
void MoveTo(TerminalPicture& picture, int row, int column, std::string& out);

// The cheapest way to a cell the writer knows, planned before it is sent.
struct MovePlan {
  std::uint8_t row = 1;         // the cell, 1-based
  std::uint8_t column = 1;
  bool cup = true;              // CUP; else the two moves below
  std::size_t bytes = 0;        // what it sends
  std::uint8_t vertical = 0;    // the move along the column (the writer's own numbering)
  std::uint8_t horizontal = 0;  // the move along the row
};

// The move MoveTo would send with the terminal's pen set to pen (nullptr:
// not known); which cells may be printed again to move right depends on it.
MovePlan PlanMove(const TerminalPicture& picture, int row, int column, const CellStyle* pen);

// Sends plan, made on picture as it is now.
void SendMove(TerminalPicture& picture, const MovePlan& plan, std::string& out);

// Bytes of reaching column on row by printing the unchanged cells from
// column from on again in pen (nullptr: not known); 0 when that is not possible.
std::size_t ReprintCost(const TerminalPicture& picture, const CellStyle* pen, int row, int from, int column);

// Whether a carriage return and the cells from the left edge printed again
// could reach column, from another row.
bool ReprintMayReach(int column);
