/*
 * Turns the run's state into screen rows. The free functions build the title, status and position
 * texts as plain strings, and PageDisplay writes them through the screen output, while document
 * lines come as finished cells from LayOutLine. DrawStatusLines lays down both fixed rows and ends
 * with DrawPosition, which writes the numbers into the status row and, when there is a menu, the
 * section name into the title row. ShowMessage covers the bottom row until a key comes and then
 * has both rows drawn again.
 */
#include "viewer/page_display.h"

#include <algorithm>
#include <string>

#include "screen/last_row_layer.h"
#include "viewer/line_layout.h"

namespace {

constexpr char kArrowUp = 0x18, kArrowDown = 0x19, kSectionSign = 0x15;
// Length of the longest output hint; shorter ones are padded to it.
constexpr std::size_t kOutputHintWidth = 19;
constexpr std::uint8_t kPositionColumn = 4;
// The last column before the hints when there is a menu: they take 20 columns with F1 (61..80) and
// 15 without (66..80). Changing the hint texts means changing these.
constexpr std::uint8_t kSectionRightWithHelp = 60, kSectionRightWithoutHelp = 65;
constexpr std::size_t kMessageMax = 80;

// The output hint of the status row by output level.
constexpr std::string_view kOutputHints[] = {"", "<P>rint, ", "<P>rint, <T>o file,", "<P>rint, <T>o file,"};

// value in decimal at the end of out, right-aligned in width columns (more when it needs more).
template <std::size_t N>
void AppendRightAligned(PString<N>& out, unsigned value, std::size_t width) {
  // Ten digits hold the largest 32-bit value. They are collected from the last digit to the first
  // and appended in reverse.
  char digits[10];
  std::size_t count = 0;
  // The body runs once even for 0, so that 0 gives one digit.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (std::size_t k = count; k < width; ++k) out.Append(' ');
  while (count > 0) out.Append(digits[--count]);
}

}  // namespace

String255 TitleRowHints(const DocumentHeader& header, bool helpFound) {
  String255 hints;
  if (header.menuCount > 0) {
    if (helpFound) hints.Append(" F1, ");
    hints.Append("<M>enu, ");
    hints.Append("<I>nfo ");
  } else {
    hints.Append(" <H>elp, <I>nfo ");
  }
  return hints;
}

String255 TitleRowText(const DocumentHeader& header, bool helpFound) {
  const String255 hints = TitleRowHints(header, helpFound);
  String255 row(header.title.view());
  const std::size_t used = row.size() + hints.size();
  // A title of 30 characters and hints of 20 get 30 blanks between them, so the hints end at
  // column 80. When both together need 80 or more, no blank is added and the row may be longer
  // than the screen.
  for (std::size_t k = used; k < kScreenColumns; ++k) row.Append(' ');
  row.Append(hints.view());
  return row;
}

String255 StatusRowText(std::uint8_t outputLevel) {
  // A level beyond the table gives an empty hint, which the padding turns into blanks.
  std::string out(outputLevel < std::size(kOutputHints) ? kOutputHints[outputLevel] : "");
  out.resize(kOutputHintWidth, ' ');
  std::string row = " L: ";
  // Room for the 10 characters of PositionText, which DrawPosition writes from column 4. The parts
  // add up to exactly 80 columns, so a change to one needs an equal change in another.
  row += std::string(10, ' ');
  row += kArrowUp;
  row += '/';
  row += kArrowDown;
  row += ", ";
  row += "PgUp/Dn,Hm,End, <F>ind, <R>epeat, ";
  row += out;
  row += " <Q>uit ";
  return String255(row);
}

PString<10> PositionText(std::uint16_t bottom, std::uint16_t lineCount) {
  // In whole numbers: bottom / lineCount * 100 in floating point rounds some
  // exact halves down (23 of 40 lines gives 57.49999...).
  const unsigned long percent =
      lineCount == 0 ? 0 : (200UL * bottom + lineCount) / (2UL * lineCount);  // halves away from zero
  PString<10> text;
  AppendRightAligned(text, bottom, 5);
  AppendRightAligned(text, static_cast<unsigned>(percent), 4);
  text.Append('%');
  return text;
}

void PageDisplay::DrawLine(std::uint16_t n, std::uint8_t row) {
  const RowCells cells = LayOutLine(context_.decoder, context_.run, n);
  context_.output.PutCellsEach(1, row, cells.chars, cells.attrs);
}

void PageDisplay::DrawPage() {
  const int first = context_.run.view.linesAbove + 1;
  // Runs to the last text row even past lineCount, so that every text row is overwritten.
  const int last = context_.run.view.linesAbove + context_.run.screenRows - 2;
  for (int i = first; i <= last; ++i) {
    DrawLine(static_cast<std::uint16_t>(i), static_cast<std::uint8_t>(i - context_.run.view.linesAbove + 1));
  }
}

void PageDisplay::DrawStatusLines() {
  const ViewerState& run = context_.run;
  context_.output.PutCells(1, 1, run.colours.bar, TitleRowText(run.header, run.helpFound).view());
  PutCentred(1, kScreenColumns, run.screenRows, run.colours.bar, StatusRowText(run.header.outputLevel).view());
  // Last, because the two writes above blank out the position and the section name.
  DrawPosition();
}

void PageDisplay::DrawPosition() {
  const ViewerState& run = context_.run;
  const DocumentHeader& header = run.header;
  const std::uint16_t bottom = static_cast<std::uint16_t>(
      std::min<int>(run.view.linesAbove + run.screenRows - 2, run.lineCount));
  context_.output.PutCells(kPositionColumn, run.screenRows, run.colours.bar, PositionText(bottom, run.lineCount).view());

  if (header.menuCount == 0) return;
  // Leaves two blank columns after the title.
  const std::uint8_t left = static_cast<std::uint8_t>(header.title.size() + 3);
  const std::uint8_t right = run.helpFound ? kSectionRightWithHelp : kSectionRightWithoutHelp;
  const std::uint8_t count = static_cast<std::uint8_t>(std::min<std::size_t>(header.menuCount, kMaxMenuEntries));
  // The last entry unless an earlier one matches. With starts 10, 40 and 90, topLine 50 stops at k
  // = 2, since 90 is the first later start; topLine 5 stops at k = 1, so the first name shows even
  // above its section.
  std::uint8_t i = count;
  for (std::uint8_t k = 1; k < count; ++k) {
    if (header.sectionStart[k + 1] > run.view.topLine) {
      i = k;
      break;
    }
  }
  DrawSectionName(i, left, right);
}

void PageDisplay::DrawSectionName(std::uint8_t i, std::uint8_t left, std::uint8_t right) {
  const ViewerState& run = context_.run;
  PString<40> name = run.header.menuEntry[i];
  // Works on a copy: the entries in the header keep the blanks that PadMenuEntries gave them.
  TrimRightAny(name);
  const int titleLength = static_cast<int>(run.header.title.size());
  int l = left;
  // True when the sign, dash and name would reach column right. With left 33, right 60 and a name
  // of 26, the 28 characters would end at 60; starting at 32 they end at 59 and leave a blank
  // before the hints.
  if (static_cast<int>(name.size()) + l >= right - 1 && titleLength >= 10) --l;
  PString<42> text;
  text.Append(kSectionSign);
  text.Append('-');
  text.Append(name.view());
  // The whole row is drawn afresh, the name over the title row of title,
  // blanks and hints: a longer name drawn before, which may have run over
  // the hints, leaves nothing behind, and the hints show wherever the name
  // leaves them room. A name that runs on stops at column 80, never
  // reaching the next row.
  char row[kScreenColumns];
  const String255 title = TitleRowText(run.header, run.helpFound);
  const std::size_t titleRow = std::min<std::size_t>(title.size(), kScreenColumns);
  std::copy_n(title.data(), titleRow, row);
  std::fill(row + titleRow, row + kScreenColumns, ' ');
  const int width = right - l + 1;
  const int length = static_cast<int>(text.size());
  // Columns count from 1, hence col - 1 as the index below. Left 33, right 60 and 12 characters
  // give 33 + 16 / 2 = 41.
  const int col = length >= width ? l : l + (width - length) / 2;
  for (int k = 0; k < length && col + k <= static_cast<int>(kScreenColumns); ++k) row[col - 1 + k] = text[k];
  context_.output.PutCells(1, 1, run.colours.bar, std::string_view(row, kScreenColumns));
}

void PageDisplay::PutCentred(std::uint8_t left, std::uint8_t right, std::uint8_t row, CellAttr attr,
                             std::string_view text) {
  const int width = right - left + 1;
  const int length = static_cast<int>(text.size());
  // A text wider than the space starts at left and is not cut here.
  const int col = length >= width ? left : left + (width - length) / 2;
  context_.output.PutCells(static_cast<std::uint8_t>(col), row, attr, text);
}

void PageDisplay::PutAtCursor(std::string_view text) {
  const std::uint8_t x = context_.windows.CursorColumn();
  const std::uint8_t y = context_.windows.CursorRow();
  context_.output.PutCells(x, y, context_.machine.console.TextAttr(), text);
  // The cells are written directly to the screen, so the cursor has to be moved past them here. It
  // stays on the same row, so the text must fit there.
  context_.windows.MoveCursor(static_cast<std::uint8_t>(x + text.size()), y);
}

void PageDisplay::ShowMessage(std::string_view text) {
  std::string row = "  ";
  row += text.substr(0, kMessageMax);
  row += ".  Press any key.  ";
  // The frame takes 21 columns, so a text of up to 59 characters keeps the whole key prompt; a
  // longer one pushes it off the end.
  row.resize(std::min<std::size_t>(row.size(), kScreenColumns));
  context_.output.PutCells(1, context_.run.screenRows, context_.run.colours.message, row);
  {
    // The layer lasts just for the wait and is gone before DrawStatusLines draws over the row.
    const LastRowLayer message(context_.keyboard, context_.windows, context_.run.screenRows);
    context_.keyboard.NextKey();
  }
  DrawStatusLines();
}
