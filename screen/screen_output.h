#pragma once
// Direct text-screen output: adapter detection, blink control, colours,
// strings, areas and frames written straight into screen memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/machine.h"
#include "platform/pstring.h"

using CellAttr = std::uint8_t;

enum class DisplayKind : std::uint8_t {
  None = 0,
  Mda = 1,
  Cga = 2,
  McgaMono = 3,
  McgaColour = 4,
  EgaMono = 5,
  EgaColour = 6,
  VgaMono = 7,
  VgaColour = 8,
};

enum class AdapterClass : std::uint8_t { Monochrome = 1, Cga = 2, EgaOrVga = 3 };

struct ScreenOutputState {
  std::uint16_t ScreenSegment = kColourSegment;  // visible text memory: B000h in mode 7, else B800h
  std::uint16_t WriteTargetSegment = kColourSegment;  // where direct writes go
  std::uint16_t WriteTargetOffset = 0;
  bool RetraceWait = false;  // a CGA: wait for retrace cell by cell
};

// Kinds 1, 3, 5 and 7: a monochrome monitor.
bool IsMonochromeKind(DisplayKind kind);

CellAttr ComposeAttr(std::uint8_t fg, std::uint8_t bg);
PString<80> RunOfChars(std::uint8_t count, char ch);
String255 FilledString(char ch, std::uint8_t count);

class ScreenOutput {
 public:
  ScreenOutput(Machine& machine, ScreenOutputState& state);

  void InitScreenOutput();
  std::uint8_t CurrentVideoMode();
  DisplayKind DetectDisplay();
  bool IsColourDisplay();
  bool HasEgaOrVga();
  void EnableBrightBackgrounds(AdapterClass adapterClass);
  void EnableBlinking(AdapterClass adapterClass);

  void PutCells(std::uint8_t col, std::uint8_t row, CellAttr attr, std::string_view text);
  // Cells from (col, row) on, each its own character and attribute: a row
  // of a page in one write rather than one for each stretch of a colour.
  void PutCellsEach(std::uint8_t col, std::uint8_t row, std::span<const std::uint8_t> chars,
                    std::span<const CellAttr> attrs);
  void PutChars(std::uint8_t col, std::uint8_t row, std::string_view text);
  void PutAttrs(std::uint8_t col, std::uint8_t row, CellAttr attr, std::uint16_t count);
  void WriteText(std::uint8_t col, std::uint8_t row, std::uint8_t fg, std::uint8_t bg, std::string_view text);
  void WriteCentred(std::uint8_t left, std::uint8_t right, std::uint8_t row, std::uint8_t fg, std::uint8_t bg,
                    std::string_view text);
  void ClearArea(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, std::uint8_t fg, std::uint8_t bg);
  void ColourArea(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, std::uint8_t fg, std::uint8_t bg);
  void DrawFrame(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, std::uint8_t fg, std::uint8_t bg,
                 std::uint8_t style);
  void DrawPanel(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, std::uint8_t fg, std::uint8_t bg,
                 std::uint8_t style);

  // Moves one screen word with the retrace wait when RetraceWait is set (for the window stack).
  std::uint16_t ReadWord(std::uint32_t offset);
  void WriteWord(std::uint32_t offset, std::uint16_t word);
  // The screen memory from WriteTarget to the last cell of the screen; whoever
  // writes into it notes what with NoteWritten, for the screen's presenter.
  std::span<std::uint8_t> TargetBytes();
  // Bytes offset..offset+bytes-1 of TargetBytes() were written.
  void NoteWritten(std::size_t offset, std::size_t bytes);
  static std::uint32_t CellOffset(std::uint8_t col, std::uint8_t row) {
    return (row - 1u) * kRowBytes + (col - 1u) * kCellBytes;
  }

  Machine& machine() { return machine_; }
  ScreenOutputState& state() { return state_; }

 private:
  // The part of a run of cells from (col, row) that lies on the screen.
  struct ShownRun {
    std::size_t skip = 0;    // leading cells of the run that are dropped
    std::size_t count = 0;   // cells shown after them
    std::size_t offset = 0;  // byte offset in TargetBytes() of the first one shown
  };
  ShownRun Shown(std::uint8_t col, std::uint8_t row, std::size_t length);
  // Writes the shown part of a run of length cells: characters from chars
  // (none: they stay), the attribute attr (none: they stay).
  void PutRun(std::uint8_t col, std::uint8_t row, std::size_t length, const char* chars, std::optional<CellAttr> attr);

  Machine& machine_;
  ScreenOutputState& state_;
};
