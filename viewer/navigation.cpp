/*
 * Moves the view by changing topLine, linesAbove and hOffset, then redraws the text rows. Line,
 * page and section moves call SetTop first, then TrackBlock so that the observer sees the new
 * topLine, and draw the page or the new row last. A one-line move scrolls the screen and draws
 * just the row that came in, unless the marked block follows the view. With 25 screen rows the
 * text area is rows 2..24, so the last line shown is topLine + 22, the rows - 3 used throughout.
 */
#include "viewer/navigation.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint8_t kTextTopRow = 2;
constexpr std::uint8_t kShiftColumns = 8;

}  // namespace

void Navigation::SetTop(std::uint16_t line) {
  context_.run.view.topLine = line;
  context_.run.view.linesAbove = static_cast<std::uint16_t>(line - 1);
}

std::uint16_t Navigation::BottomLine() const {
  const ViewerState& run = context_.run;
  return static_cast<std::uint16_t>(std::min<int>(run.view.topLine + run.screenRows - 3, run.lineCount));
}

std::uint16_t Navigation::CurrentSectionStart() {
  const DocumentHeader& header = context_.run.header;
  ViewState& view = context_.run.view;
  const int n = std::min<int>(header.sectionCount, kMaxSections);
  if (n > 0 && view.topLine < header.sectionStart[1]) {
    view.currentSection = 0;
    return header.sectionStart[1];
  }
  // The last section is the default, because the loop compares pairs of starts and ends at n - 1;
  // topLine 95 matches no pair and keeps it.
  view.currentSection = static_cast<std::uint16_t>(n);
  for (int i = 1; i <= n - 1; ++i) {
    if (header.sectionStart[i] <= view.topLine && view.topLine < header.sectionStart[i + 1]) {
      view.currentSection = static_cast<std::uint16_t>(i);
      return header.sectionStart[i];
    }
  }
  return n > 0 ? static_cast<std::uint16_t>(header.sectionStart[n]) : std::uint16_t{1};
}

// With the same starts, topLine 50 gives 89 and topLine 95 gives lineCount. Above the first
// section it gives the end of section 1, to pair with CurrentSectionStart.
std::uint16_t Navigation::CurrentSectionEnd() const {
  const DocumentHeader& header = context_.run.header;
  const ViewState& view = context_.run.view;
  const std::uint16_t lineCount = context_.run.lineCount;
  const int n = std::min<int>(header.sectionCount, kMaxSections);
  const auto endBefore = [&](int next) {
    return static_cast<std::uint16_t>(std::min<int>(header.sectionStart[next] - 1, lineCount));
  };
  if (n > 0 && view.topLine < header.sectionStart[1]) return n == 1 ? lineCount : endBefore(2);
  for (int i = 1; i <= n - 1; ++i) {
    if (header.sectionStart[i + 1] > view.topLine) return endBefore(i + 1);
  }
  return lineCount;
}

void Navigation::TrackBlock() {
  if (context_.moveObserver != nullptr) context_.moveObserver->AfterMove();
}

void Navigation::ScrollText(ScrollDirection direction) {
  ConsoleRuntime& console = context_.machine.console;
  const std::uint8_t rows = context_.run.screenRows;
  // Set before the scroll, since the blank row comes in with the current text attribute.
  startup_.ResetTextAttr();
  // The window keeps the title and status rows out of the scroll; GotoXY then counts from its
  // corner, so the row is inserted or deleted at screen row 2.
  console.Window(1, kTextTopRow, kScreenColumns, static_cast<std::uint8_t>(rows - 1));
  console.GotoXY(1, 1);
  if (direction == ScrollDirection::kDown) {
    console.InsLine();
  } else {
    console.DelLine();
  }
  // A CGA turns blinking back on when the BIOS scrolls.
  if (context_.run.cgaScrollFix) context_.output.EnableBrightBackgrounds(AdapterClass::Cga);
  console.Window(1, 1, kScreenColumns, rows);
}

void Navigation::BlankStatusRow() {
  context_.output.PutCells(1, context_.run.screenRows, context_.run.colours.text, std::string(kScreenColumns, ' '));
}

void Navigation::LineUp() {
  ViewState& view = context_.run.view;
  if (view.linesAbove == 0) return;
  ScrollText(ScrollDirection::kDown);
  SetTop(static_cast<std::uint16_t>(view.topLine - 1));
  TrackBlock();
  // Read after TrackBlock, so a change made by the observer counts. The highlight may differ on
  // rows the scroll merely moved, hence the whole page.
  if (view.blockFollows) {
    display_.DrawPage();
  } else {
    display_.DrawLine(view.topLine, kTextTopRow);
  }
}

void Navigation::LineDown() {
  ViewState& view = context_.run.view;
  const int rows = context_.run.screenRows;
  if (view.topLine + rows - 3 >= context_.run.lineCount) return;
  SetTop(static_cast<std::uint16_t>(view.topLine + 1));
  TrackBlock();
  ScrollText(ScrollDirection::kUp);
  if (view.blockFollows) {
    display_.DrawPage();
  } else {
    display_.DrawLine(static_cast<std::uint16_t>(view.topLine + rows - 3), static_cast<std::uint8_t>(rows - 1));
  }
}

void Navigation::PageDown() {
  ViewState& view = context_.run.view;
  // One less than the text rows, so the old bottom line becomes the new top: 1..23 is followed by
  // a page from 23.
  const int step = context_.run.screenRows - 3;
  if (view.topLine + step >= context_.run.lineCount) return;
  SetTop(static_cast<std::uint16_t>(view.topLine + step));
  TrackBlock();
  display_.DrawPage();
}

void Navigation::PageUp() {
  ViewState& view = context_.run.view;
  const int rows = context_.run.screenRows;
  if (view.linesAbove == 0) return;
  // With 25 rows, topLine 23 steps back to 1, but 22 would give 0, which is no line.
  if (view.topLine < rows - 2) {
    SetTop(1);
  } else {
    SetTop(static_cast<std::uint16_t>(view.topLine - (rows - 3)));
  }
  TrackBlock();
  display_.DrawPage();
}

void Navigation::Top() {
  SetTop(1);
  TrackBlock();
  display_.DrawPage();
}

void Navigation::End() {
  const int rows = context_.run.screenRows;
  const int lineCount = context_.run.lineCount;
  if (lineCount <= rows - 2) return;
  SetTop(static_cast<std::uint16_t>(lineCount - (rows - 3)));
  TrackBlock();
  display_.DrawPage();
}

void Navigation::ColumnLeft() {
  ViewState& view = context_.run.view;
  // hOffset is unsigned and would wrap from 0 to 255.
  if (view.hOffset == 0) return;
  --view.hOffset;
  display_.DrawPage();
}

void Navigation::ColumnRight() {
  ViewState& view = context_.run.view;
  if (view.hOffset > kMaxStepOffset) return;
  ++view.hOffset;
  display_.DrawPage();
}

void Navigation::ShiftRight8() {
  ViewState& view = context_.run.view;
  // The test is on the offset before the step: 185 still moves, to 193, the largest offset; from
  // 186 on nothing happens.
  if (view.hOffset > kMaxStepOffset) return;
  view.hOffset = static_cast<std::uint8_t>(view.hOffset + kShiftColumns);
  display_.DrawPage();
}

void Navigation::ShiftLeft8() {
  ViewState& view = context_.run.view;
  view.hOffset = view.hOffset < kShiftColumns ? 0 : static_cast<std::uint8_t>(view.hOffset - kShiftColumns);
  display_.DrawPage();
}

void Navigation::NextSection() {
  const DocumentHeader& header = context_.run.header;
  if (header.sectionCount == 0) return;
  // Called for currentSection, which it sets; the returned line is not needed. Section 0 leads on
  // to section 1.
  CurrentSectionStart();
  const std::uint16_t current = context_.run.view.currentSection;
  if (current >= header.sectionCount || current + 1 > static_cast<int>(kMaxSections)) return;
  SetTop(header.sectionStart[current + 1]);
  TrackBlock();
  display_.DrawPage();
}

void Navigation::SectionStartOrPrevious() {
  const DocumentHeader& header = context_.run.header;
  ViewState& view = context_.run.view;
  std::uint16_t top = view.topLine;
  if (header.sectionCount <= 1) {
    top = 1;
  } else {
    const std::uint16_t start = CurrentSectionStart();
    const std::uint16_t current = view.currentSection;
    if (current == 0) {
      top = 1;
    } else if (view.topLine != start) {
      top = start;
    } else if (current > 1) {
      top = header.sectionStart[current - 1];
    }
  }
  SetTop(top);
  TrackBlock();
  display_.DrawPage();
}

void Navigation::SetBookmark() {
  ViewState& view = context_.run.view;
  view.bookmarkTop = view.topLine;
  view.bookmarkLinesAbove = view.linesAbove;
  view.bookmarkHOffset = view.hOffset;
}

void Navigation::GoToBookmark() {
  ViewState& view = context_.run.view;
  if (view.bookmarkTop == 0) return;
  // Set directly rather than through SetTop, as linesAbove was saved with topLine and the two
  // still match.
  view.topLine = view.bookmarkTop;
  view.linesAbove = view.bookmarkLinesAbove;
  view.hOffset = static_cast<std::uint8_t>(view.bookmarkHOffset);
  display_.DrawPage();
}
