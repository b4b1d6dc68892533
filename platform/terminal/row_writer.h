#pragma once
// The row differences: brings rows of the terminal to the looks a frame
// wants, printing the cells that differ and erasing runs of blanks where that
// is shorter.

#include <string>

#include "platform/terminal/terminal_picture.h"

// Puts the cursor at (row, column) and the pen to style, in the order that is shorter.
void MoveAndSetPen(TerminalPicture& picture, int row, int column, const CellStyle& style, const WriterOptions& options,
                   std::string& out);

// Prints look at (row, column) and notes it (the cursor waits at the margin after column 80).
void PutLook(TerminalPicture& picture, int row, int column, const CellLook& look, const WriterOptions& options,
             std::string& out);

// Brings one row to the looks want: changed cells are printed, and runs of
// one blank look are erased (EL to the end of the row, ECH inside it) when that
// is shorter than printing the blanks that differ.
void WriteRow(TerminalPicture& picture, const CellLook* want, int row, const WriterOptions& options,
              std::string& out);

// Rows 1..rows brought to wants.
void WriteRows(TerminalPicture& picture, const FrameLooks& wants, int rows, const WriterOptions& options,
               std::string& out);
