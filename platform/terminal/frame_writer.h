#pragma once
// The cell differ and escape writer: turns the next frame into the bytes that
// bring the terminal from what it shows now to that frame. Only changed cells
// are sent, cursor moves are the cheapest that reach the next cell, SGR is sent
// only when the look changes (and then the shortest change), runs of blanks are
// erased rather than sent, and a scroll of the PC screen becomes a scroll of
// the terminal (a scroll region, left set for the next scroll of the same rows).
// A frame redrawn with rows the terminal shows already, moved up or down (a
// page move), is scrolled too when that is shorter.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/terminal/cell_look.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/visible_screen.h"

struct WriterOptions {
  bool cursorShapes = true;           // the terminal takes DECSCUSR (not the Linux console)
  bool backgroundColourErase = true;  // erased and scrolled-in cells take the current background
  bool linuxConsole = false;          // no SU/SD; a bright foreground stays bold until SGR 0
  bool findScrolls = true;            // rows shown already, moved, are scrolled into place
};

// What the terminal shows, as far as this writer knows.
struct TerminalPicture {
  std::array<CellLook, kMaxScreenRows * kScreenColumns> looks{};  // what each cell shows, row by row
  std::uint8_t rows = 0;                        // PC rows the looks cover
  bool valid = false;                           // false: unknown, the next frame repaints all
  std::array<bool, kMaxScreenRows> rowStale{};  // rows whose terminal contents are unknown
  std::uint8_t terminalRows = 25;               // rows the terminal has; nothing is written below
  bool cursorKnown = false;                     // the terminal cursor position below is right
  std::uint8_t cursorRow = 1;                   // terminal cursor, 1-based
  std::uint8_t cursorColumn = 1;
  bool regionKnown = false;                     // the scroll region below is right
  std::uint8_t regionTop = 1;                   // terminal scroll region (DECSTBM), 1-based
  std::uint8_t regionBottom = 0;                // its last row; 0: the terminal's last row
  bool penKnown = false;                        // the terminal's current SGR is pen
  CellStyle pen;
  bool cursorShownKnown = false;                // DECTCEM state below is right
  bool cursorShown = false;
  bool shapeKnown = false;                      // cursor shape below is right
  CursorShape shape = CursorShape::Underline;
};

// Forgets everything the terminal shows (after a resize, a resume, another program).
void InvalidatePicture(TerminalPicture& picture, std::uint8_t terminalRows);

// Appends to out the bytes for next. scrolls are the PC's scrolls since the
// last frame, oldest first.
void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out);

// The SGR sequence that sets style from scratch ("\x1b[0;...m").
void AppendFullSgr(const CellStyle& style, std::string& out);
