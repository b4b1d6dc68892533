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

// The bytes MoveTo would send to reach (row, column) with the terminal's pen
// set to pen (which cells may be printed again to move right depends on it).
std::size_t MoveCost(const TerminalPicture& picture, int row, int column, const CellStyle& pen);
