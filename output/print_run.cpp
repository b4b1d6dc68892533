/*
 * Turns a range of lines into the bytes for the printer, sent piece by piece through the host. Run
 * sends the start sequence and first header, then for each line polls for Esc, breaks a full page
 * and passes the characters to PrintChar. Full pages, form feeds and the hidden mark all go
 * through PageBreak, which restarts the line count. A false answer from it ends the run.
 */
#include "output/print_run.h"

#include <string>

#include "docstore/line_decoder.h"
#include "output/file_text.h"
#include "output/printer_sequences.h"

namespace {

constexpr std::string_view kPrinterLineEnd = "\r\n";

}  // namespace

void PrintRun::SendHeader(std::uint16_t pageNumber) {
  std::string header;
  if (settings_.isBlock) {
    header.append(kPrinterLineEnd);
  } else {
    const std::string number = std::to_string(pageNumber);
    // Page 7 gets 72 blanks, which puts its digit in column 73.
    if (number.size() < kPageNumberWidth) header.append(kPageNumberWidth - number.size(), ' ');
    header.append(number);
    header.push_back('.');
    header.append(kPrinterLineEnd);
    // Four line ends here and one below make the five empty lines under the number.
    for (int i = 1; i < kPageHeaderLines - 1; ++i) header.append(kPrinterLineEnd);
  }
  header.append(kPrinterLineEnd);
  host_.Send(header);
}

bool PrintRun::PageBreak(std::uint16_t& pageNumber) {
  host_.Send(std::string_view("\x0C", 1));
  ++pageNumber;
  // The form feed is already sent, so the finished page is out while the user decides, and N
  // leaves no header on the next one.
  if (settings_.pause && !host_.ContinueWithNextPage()) return false;
  SendHeader(pageNumber);
  linesOnPage_ = 0;
  return true;
}

bool PrintRun::PrintChar(std::uint8_t c, std::uint16_t n, std::uint16_t& pageNumber) {
  if (const PString<7>* sequence = SequenceForCode(settings_.sequences, c)) {
    host_.Send(sequence->view());
    return true;
  }
  if (c == kPrinterReturn) {
    host_.Send(kPrinterLineEnd);
    return true;
  }
  if (c == kTab) {
    host_.Send(std::string(kTabWidth, ' '));
    return true;
  }
  if (settings_.alternativeLineDrawing) {
    const std::uint8_t plain = AlternativeLineCharacter(c);
    // An unchanged byte goes on to the tests below, so the mark and form feeds still work.
    if (plain != c) {
      const char byte = static_cast<char>(plain);
      host_.Send(std::string_view(&byte, 1));
      return true;
    }
  }
  if (c == settings_.hiddenChar) {
    const bool beforeFirstSection = settings_.lineBeforeFirstSection != 0 && n == settings_.lineBeforeFirstSection;
    // The count is still 0 throughout a page's first line, so a mark there does not eject a page
    // that has just begun.
    if (beforeFirstSection || linesOnPage_ == 0) return true;
    return PageBreak(pageNumber);
  }
  if (c == kPrinterFormFeed) return PageBreak(pageNumber);
  const char byte = static_cast<char>(c);
  host_.Send(std::string_view(&byte, 1));
  return true;
}

PrintRunEnd PrintRun::Run(std::uint16_t first, std::uint16_t last, std::uint16_t& pageNumber) {
  if (!settings_.sequences.runStart.empty()) host_.Send(settings_.sequences.runStart.view());
  linesOnPage_ = 0;
  pageNumber = 1;
  SendHeader(pageNumber);
  // 66 gives 54 text lines, and the shortest length, 13, still gives one.
  const int linesPerPage = settings_.pageLength - kPageMarginLines;
  // An int, because a 16-bit counter would wrap and never end with last at 65535.
  for (int n = first; n <= last; ++n) {
    const std::uint16_t line = static_cast<std::uint16_t>(n);
    if (host_.EscPressed()) return PrintRunEnd::kCancelled;
    // Checked before a line and not after it, so a range that exactly fills its page adds no empty
    // one.
    if (linesOnPage_ == linesPerPage && !PageBreak(pageNumber)) return PrintRunEnd::kStoppedAtPageBreak;
    bool isRunLine = false;
    const String255 text = host_.Line(line, isRunLine);
    if (IsScreenOnlyLine(text.view(), isRunLine)) continue;
    for (char c : WithMargin(text.view(), settings_.leftMargin)) {
      if (!PrintChar(static_cast<std::uint8_t>(c), line, pageNumber)) return PrintRunEnd::kStoppedAtPageBreak;
    }
    PrintChar(kPrinterReturn, line, pageNumber);
    ++linesOnPage_;
  }
  if (!settings_.isBlock) {
    // Header, text and filling add up to the page length: after 10 lines on a 66-line page, 50
    // line ends follow.
    const int filling = settings_.pageLength - kPageHeaderLines - linesOnPage_;
    std::string lines;
    for (int i = 0; i < filling; ++i) lines.append(kPrinterLineEnd);
    if (!lines.empty()) host_.Send(lines);
  }
  return PrintRunEnd::kCompleted;
}
