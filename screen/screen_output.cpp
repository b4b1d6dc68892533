/*
 * Works out which display adapter is present and writes characters and attributes straight into
 * text memory. InitScreenOutput picks the segment and whether to wait for retrace, and has to run
 * before drawing relies on that shared state. Text, areas, frames and panels are built from runs
 * of cells that end in PutRun, which, like PutCellsEach, clips the run with Shown, stores it
 * through TargetBytes and reports it with NoteWritten. ReadWord and WriteWord reach the same
 * memory by byte offset, one cell at a time.
 */
#include "screen/screen_output.h"

#include <algorithm>

#include "platform/retrace_wait.h"

namespace {

constexpr std::uint8_t kCgaBrightBackgrounds = 0x09;  // 80-column text, video on, blink off
constexpr std::uint8_t kCgaBlinking = 0x29;           // 80-column text, video on, blink on

// Active display code of function 1A00h -> DisplayKind; codes not listed are a CGA.
struct DisplayCodeRow {
  std::uint8_t code;  // BL after 1A00h
  DisplayKind kind;   // what the viewer takes it for
};
constexpr DisplayCodeRow kDisplayCodes[] = {
    {0x00, DisplayKind::None},       {0x01, DisplayKind::Mda},        {0x04, DisplayKind::EgaColour},
    {0x05, DisplayKind::EgaMono},    {0x07, DisplayKind::VgaMono},    {0x08, DisplayKind::VgaColour},
    {0x0A, DisplayKind::McgaColour}, {0x0C, DisplayKind::McgaColour}, {0x0B, DisplayKind::McgaMono},
};

// Frame characters: top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
struct FrameChars {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameChars kFrameStyles[] = {
    {'\x20', '\x20', '\x20', '\x20', '\x20', '\x20'},  // 0 blanks
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},  // 1 single
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},  // 2 double
    {'\xD6', '\xB7', '\xD3', '\xBD', '\xC4', '\xBA'},  // 3 single horizontal, double vertical
    {'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'},  // 4 double horizontal, single vertical
};

// Styles 0 to 4 pick a row of the table; a larger number is itself the character for all six
// pieces, so 35 draws the frame in '#'.
FrameChars FrameFor(std::uint8_t style) {
  if (style < std::size(kFrameStyles)) return kFrameStyles[style];
  const char c = static_cast<char>(style);
  return {c, c, c, c, c, c};
}

}  // namespace

// The background fills the high four bits: fg 14 on bg 1 gives 1Eh. An fg above 15 would carry
// into the background.
CellAttr ComposeAttr(std::uint8_t fg, std::uint8_t bg) { return static_cast<CellAttr>(bg * 16 + fg); }

// A count above 80 gives one character, not 80. A width that wrapped below zero in a byte, such as
// 255, therefore draws a single cell.
PString<80> RunOfChars(std::uint8_t count, char ch) {
  PString<80> run;
  if (count == 0) return run;
  if (count > kScreenColumns) count = 1;
  run.length = count;
  std::fill_n(run.chars, count, ch);
  return run;
}

String255 FilledString(char ch, std::uint8_t count) {
  String255 filled;
  filled.length = count;
  std::fill_n(filled.chars, count, ch);
  return filled;
}

ScreenOutput::ScreenOutput(Machine& machine, ScreenOutputState& state) : machine_(machine), state_(state) {}

void ScreenOutput::InitScreenOutput() {
  if (CurrentVideoMode() == 7) {
    state_.ScreenSegment = kMonoSegment;
    state_.RetraceWait = false;
  } else {
    state_.ScreenSegment = kColourSegment;
    // Outside mode 7, an adapter that answers none of the EGA and VGA queries is taken for a CGA,
    // which shows snow unless stores wait for retrace.
    state_.RetraceWait = !HasEgaOrVga();
  }
  state_.WriteTargetSegment = state_.ScreenSegment;
  state_.WriteTargetOffset = 0;
}

std::uint8_t ScreenOutput::CurrentVideoMode() { return machine_.video.CurrentMode(); }

// Asks the newest BIOS function first and falls back to older ones: the display combination, then
// the EGA information, then the equipment list.
DisplayKind ScreenOutput::DetectDisplay() {
  if (const auto code = machine_.video.DisplayCombination()) {
    for (const DisplayCodeRow& row : kDisplayCodes)
      if (row.code == *code) return row.kind;
    return DisplayKind::Cga;
  }
  if (!machine_.video.QueryEgaInformation()) {
    // Bits 4 and 5 hold the video mode at start-up; both set means 80-column monochrome, while
    // 20h, 80-column colour, gives Cga.
    const bool monoAtStart = (machine_.equipment.EquipmentList() & 0x30) == 0x30;
    return monoAtStart ? DisplayKind::Mda : DisplayKind::Cga;
  }
  const auto ega = machine_.video.QueryEgaInformation();
  return ega && ega->colourMode == 0 ? DisplayKind::EgaColour : DisplayKind::EgaMono;
}

bool IsMonochromeKind(DisplayKind kind) {
  return kind == DisplayKind::Mda || kind == DisplayKind::McgaMono || kind == DisplayKind::EgaMono ||
         kind == DisplayKind::VgaMono;
}

bool ScreenOutput::IsColourDisplay() {
  if (IsMonochromeKind(DetectDisplay())) return false;
  // Mode 2 is 80-column text without colour, so it counts as not colour even on a colour adapter.
  return CurrentVideoMode() != 2;
}

bool ScreenOutput::HasEgaOrVga() {
  if (machine_.video.VideoStateBufferSize()) return true;
  if (machine_.video.VideoAddressingAnswered()) return true;
  return machine_.video.QueryEgaInformation().has_value();
}

// Frees attribute bit 7 to be the background's intensity, giving 16 backgrounds. The CGA branch
// writes the whole mode register, so it also sets 80-column text with video on and suits only that
// mode. Monochrome adapters are left alone.
void ScreenOutput::EnableBrightBackgrounds(AdapterClass adapterClass) {
  if (adapterClass == AdapterClass::Cga) machine_.ports.Out(kCgaModeControlPort, kCgaBrightBackgrounds);
  else if (adapterClass == AdapterClass::EgaOrVga) machine_.video.SetBlinking(false);
}

void ScreenOutput::EnableBlinking(AdapterClass adapterClass) {
  if (adapterClass == AdapterClass::Cga) machine_.ports.Out(kCgaModeControlPort, kCgaBlinking);
  else if (adapterClass == AdapterClass::EgaOrVga) machine_.video.SetBlinking(true);
}

std::span<std::uint8_t> ScreenOutput::TargetBytes() {
  // Everything from WriteTarget to the last cell of the screen; cells past it are never shown.
  auto segment = machine_.memory.Untracked(state_.WriteTargetSegment);
  // The row count is read on each call, so clipping follows a resize; 25 rows of 160 bytes give
  // 4000.
  const std::size_t screenBytes = static_cast<std::size_t>(machine_.video.TextRows()) * kRowBytes;
  if (state_.WriteTargetOffset >= segment.size()) return {};
  segment = segment.subspan(state_.WriteTargetOffset);
  return segment.first(std::min(segment.size(), screenBytes));
}

void ScreenOutput::NoteWritten(std::size_t offset, std::size_t bytes) {
  machine_.memory.NoteWritten(state_.WriteTargetSegment, state_.WriteTargetOffset + offset, bytes);
}

ScreenOutput::ShownRun ScreenOutput::Shown(std::uint8_t col, std::uint8_t row, std::size_t length) {
  // Cells past column 80 go on at column 1 of the next row. Column 0 and the
  // rows before row 1 are not on the screen: cells there are dropped.
  const std::int64_t first = (std::int64_t{row} - 1) * kScreenColumns + (std::int64_t{col} - 1);
  // Cells to drop in front. Row 0, column 78 gives first = -3, so 3 cells are skipped and a run of
  // 5 shows its last 2 at the start of row 1. Column 0 of row 3 gives first = 159, the last cell
  // of row 2, so one cell is skipped to keep it out of there.
  const std::int64_t skip = std::max<std::int64_t>(col == 0 ? 1 : 0, -first);
  const auto cells = static_cast<std::int64_t>(TargetBytes().size() / 2);
  // Counted from the run's start and signed, since a run that begins past the screen makes it
  // negative; the test below then returns an empty run. Column 80 of row 25 has first = 1999 of
  // 2000 cells, so one cell is shown.
  const std::int64_t end = std::min(static_cast<std::int64_t>(length), cells - first);
  if (end <= skip) return {};
  return {static_cast<std::size_t>(skip), static_cast<std::size_t>(end - skip),
          static_cast<std::size_t>((first + skip) * 2)};
}

void ScreenOutput::PutRun(std::uint8_t col, std::uint8_t row, std::size_t length, const char* chars,
                          std::optional<CellAttr> attr) {
  auto screen = TargetBytes();
  const ShownRun run = Shown(col, row, length);
  std::size_t at = run.offset;
  for (std::size_t k = run.skip; k < run.skip + run.count; ++k, at += 2) {
    // One wait covers both bytes of a cell, so it is repeated for each cell rather than once for
    // the run.
    if (state_.RetraceWait) WaitForRetrace(machine_.ports);
    if (chars != nullptr) screen[at] = static_cast<std::uint8_t>(chars[k]);
    if (attr) screen[at + 1] = *attr;
  }
  // The range covers whole cells even when only characters or only attributes were stored.
  NoteWritten(run.offset, run.count * kCellBytes);
}

void ScreenOutput::PutCells(std::uint8_t col, std::uint8_t row, CellAttr attr, std::string_view text) {
  PutRun(col, row, text.size(), text.data(), attr);
}

void ScreenOutput::PutCellsEach(std::uint8_t col, std::uint8_t row, std::span<const std::uint8_t> chars,
                                std::span<const CellAttr> attrs) {
  auto screen = TargetBytes();
  // The shorter of the two spans sets the length, so neither is read past its end.
  const ShownRun run = Shown(col, row, std::min(chars.size(), attrs.size()));
  std::uint8_t* at = screen.data() + run.offset;
  const std::size_t end = run.skip + run.count;
  // Two loops, the retrace test outside them: rows of a page go through here on every key.
  if (state_.RetraceWait) {
    for (std::size_t k = run.skip; k < end; ++k, at += 2) {
      WaitForRetrace(machine_.ports);
      at[0] = chars[k];
      at[1] = attrs[k];
    }
  } else {
    for (std::size_t k = run.skip; k < end; ++k, at += 2) {
      at[0] = chars[k];
      at[1] = attrs[k];
    }
  }
  NoteWritten(run.offset, run.count * kCellBytes);
}

void ScreenOutput::PutChars(std::uint8_t col, std::uint8_t row, std::string_view text) {
  PutRun(col, row, text.size(), text.data(), std::nullopt);
}

void ScreenOutput::PutAttrs(std::uint8_t col, std::uint8_t row, CellAttr attr, std::uint16_t count) {
  PutRun(col, row, count, nullptr, attr);
}

// The cut is to 80 characters, not to the row's end: 80 characters from column 41 put the last 40
// on the next row.
void ScreenOutput::WriteText(std::uint8_t col, std::uint8_t row, std::uint8_t fg, std::uint8_t bg,
                             std::string_view text) {
  PutCells(col, row, ComposeAttr(fg, bg), text.substr(0, kScreenColumns));
}

// An odd spare cell goes to the right: 11 characters in columns 1 to 80 leave 69 cells, so the
// text starts at 1 + 34 = 35. A text as wide as the span or wider starts at left and may run past
// right. Cells beside the text are not written.
void ScreenOutput::WriteCentred(std::uint8_t left, std::uint8_t right, std::uint8_t row, std::uint8_t fg,
                                std::uint8_t bg, std::string_view text) {
  text = text.substr(0, kScreenColumns);
  const int span = right - left + 1;
  const int length = static_cast<int>(text.size());
  std::uint8_t start = left;
  if (length < span) start = static_cast<std::uint8_t>(left + (span - length) / 2);
  WriteText(start, row, fg, bg, text);
}

void ScreenOutput::ClearArea(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, std::uint8_t fg,
                             std::uint8_t bg) {
  if (x2 > kScreenColumns) x2 = kScreenColumns;
  const CellAttr attr = ComposeAttr(fg, bg);
  const auto blanks = RunOfChars(static_cast<std::uint8_t>(x2 - x1 + 1), ' ');
  // The counter is an int because a byte could not pass a y2 of 255 and the loop would not end.
  for (int row = y1; row <= y2; ++row) PutCells(x1, static_cast<std::uint8_t>(row), attr, blanks);
}

// Changes attributes only; the characters stay. Keep x2 within 80, as a wider run goes on in the
// next row.
void ScreenOutput::ColourArea(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, std::uint8_t fg,
                              std::uint8_t bg) {
  const CellAttr attr = ComposeAttr(fg, bg);
  const auto width = static_cast<std::uint8_t>(x2 - x1 + 1);
  for (int row = y1; row <= y2; ++row) PutAttrs(x1, static_cast<std::uint8_t>(row), attr, width);
}

void ScreenOutput::DrawFrame(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, std::uint8_t fg,
                             std::uint8_t bg, std::uint8_t style) {
  const FrameChars f = FrameFor(style);
  const CellAttr attr = ComposeAttr(fg, bg);
  // The cells between the corners: x1 10 and x2 20 leave 9, columns 11 to 19. The inside of the
  // frame is not touched.
  const auto horizontal = RunOfChars(static_cast<std::uint8_t>(x2 - x1 - 1), f.horizontal);
  const auto inner = static_cast<std::uint8_t>(x1 + 1);
  PutCells(x1, y1, attr, std::string_view(&f.topLeft, 1));
  PutCells(inner, y1, attr, horizontal);
  PutCells(x2, y1, attr, std::string_view(&f.topRight, 1));
  for (int row = y1 + 1; row <= y2 - 1; ++row) {
    PutCells(x1, static_cast<std::uint8_t>(row), attr, std::string_view(&f.vertical, 1));
    PutCells(x2, static_cast<std::uint8_t>(row), attr, std::string_view(&f.vertical, 1));
  }
  PutCells(x1, y2, attr, std::string_view(&f.bottomLeft, 1));
  PutCells(inner, y2, attr, horizontal);
  PutCells(x2, y2, attr, std::string_view(&f.bottomRight, 1));
}

void ScreenOutput::DrawPanel(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, std::uint8_t fg,
                             std::uint8_t bg, std::uint8_t style) {
  // The clearing must come first or it would wipe the frame. The frame stands one column in on
  // each side: for columns 10 to 30 it uses 11 and 29, leaving 10 and 30 blank.
  ClearArea(x1, y1, x2, y2, fg, bg);
  DrawFrame(static_cast<std::uint8_t>(x1 + 1), y1, static_cast<std::uint8_t>(x2 - 1), y2, fg, bg, style);
}

std::uint16_t ScreenOutput::ReadWord(std::uint32_t offset) {
  auto screen = TargetBytes();
  // The sum is made in 64 bits so that an offset near the 32-bit limit cannot wrap to a small one.
  // CellOffset for row 0 gives such an offset, which reads as 0 here and is ignored by WriteWord.
  if (std::uint64_t{offset} + 1 >= screen.size()) return 0;
  if (state_.RetraceWait) WaitForRetrace(machine_.ports);
  return static_cast<std::uint16_t>(screen[offset] | (screen[offset + 1] << 8));
}

void ScreenOutput::WriteWord(std::uint32_t offset, std::uint16_t word) {
  auto screen = TargetBytes();
  if (std::uint64_t{offset} + 1 >= screen.size()) return;
  if (state_.RetraceWait) WaitForRetrace(machine_.ports);
  // Low byte first, matching ReadWord: 1E41h stores 'A' and then attribute 1Eh.
  screen[offset] = static_cast<std::uint8_t>(word);
  screen[offset + 1] = static_cast<std::uint8_t>(word >> 8);
  NoteWritten(offset, 2);
}
