#pragma once
// What the terminal shows, as far as the frame writer knows (looks of the
// cells, cursor, scroll region, pen), the writer's options, and the looks of
// a frame of the PC's display to compare with.

#include <array>
#include <cstdint>

#include "platform/screen_geometry.h"
#include "platform/terminal/cell_look.h"
#include "platform/terminal/terminal_frame.h"

struct WriterOptions {
  bool cursorShapes = true;           // the terminal takes DECSCUSR (not the Linux console)
  bool backgroundColourErase = true;  // erased and scrolled-in cells take the current background
  bool linuxConsole = false;          // no SU/SD; an SGR 90..97 foreground stays bold until SGR 0
  bool brightColours = true;          // SGR 90..97 and 100..107 are understood (16 colours or more)
  bool findScrolls = true;            // rows shown already, moved, are scrolled into place
  bool deleteCharacters = true;       // the terminal takes DCH (CSI n P): rows shifted left in place
  bool insertCharacters = true;       // the terminal takes ICH (CSI n @): rows shifted right in place
};

// A set of screen rows, bit 0 for row 1.
using RowSet = std::uint64_t;
inline constexpr RowSet kEveryRow = ~RowSet{0};
inline constexpr RowSet RowOf(int row) { return RowSet{1} << (row - 1); }
inline constexpr bool HasRow(RowSet rows, int row) { return (rows & RowOf(row)) != 0; }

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
  bool looksMonochrome = false;                 // the looks were read from the frame's cells as MDA attributes
  bool looksBlink = true;                       // ... with attribute bit 7 blinking
};

// Forgets everything the terminal shows (after a resize, a resume, another program).
void InvalidatePicture(TerminalPicture& picture, std::uint8_t terminalRows);

// The look of cell (row, column) the terminal shows, 1-based.
inline CellLook& LookAt(TerminalPicture& picture, int row, int column) {
  return picture.looks[static_cast<std::size_t>(row - 1) * kScreenColumns + (column - 1)];
}

inline const CellLook& LookAt(const TerminalPicture& picture, int row, int column) {
  return picture.looks[static_cast<std::size_t>(row - 1) * kScreenColumns + (column - 1)];
}

// The terminal's style right after SGR 0 as far as the PC is concerned: its own
// colours, no attributes.
inline constexpr CellStyle kResetStyle{false, 7, 0, false, false, false, false};

inline bool IsPlain(const CellStyle& style) { return !style.bold && !style.underline && !style.reverse && !style.blink; }

// Whether erased and scrolled-in cells take exactly this style: the terminal's
// own colours always; other colours only where it erases with the current
// background. Never with attributes: terminals differ in which they keep.
inline bool ErasesIn(const CellStyle& style, const WriterOptions& options) {
  return IsPlain(style) && (!style.colour || options.backgroundColourErase);
}

// The look of a cell the terminal has just erased with the current pen.
inline CellLook ErasedLook(const TerminalPicture& picture) { return CellLook{' ', picture.pen}; }

// A cell whose look is not known (blanks a shift brought in where the terminal
// may not erase in the current colours): no frame wants it, so it is written.
inline constexpr CellLook kUnknownLook{0, CellStyle{}};


// The looks of every row of a frame, row by row.
using FrameLooks = std::array<CellLook, kMaxScreenRows * kScreenColumns>;

inline const CellLook* RowLooks(const FrameLooks& looks, int row) {
  return &looks[static_cast<std::size_t>(row - 1) * kScreenColumns];
}

inline const CellLook* RowLooks(const TerminalPicture& picture, int row) { return &LookAt(picture, row, 1); }

// The look next shows at (row, column), with the NUL character shown as the blank it is.
CellLook NextLook(const TerminalFrame& next, int row, int column);

// The looks of rows 1..rows of next.
void LooksOfFrame(const TerminalFrame& next, int rows, FrameLooks& looks);

// The looks of those of rows 1..rows of next that are in which.
void LooksOfRows(const TerminalFrame& next, int rows, RowSet which, FrameLooks& looks);

// The two rows of looks are the same.
bool SameRow(const CellLook* a, const CellLook* b);

// Of count looks from a and from b, those that differ; and of count looks
// from a, those that are not look. The frame writer counts cells so on every
// frame: each look is compared as its two 32-bit halves, which the compiler
// compares several at a time.
int DifferingLooks(const CellLook* a, const CellLook* b, int count);
int LooksOtherThan(const CellLook* a, const CellLook& look, int count);

// The count looks from a are all one look.
bool OneLook(const CellLook* a, int count);
