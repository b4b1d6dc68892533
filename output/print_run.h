#pragma once
// One print run as a byte stream: the start sequence, the page headers, the
// document lines with their emphasis turned into printer sequences, page
// breaks from the page length, form feeds and the hidden page-break mark,
// and the filling of the last page. The screen, the keyboard and the device
// stand behind PrintRunHost, so the stream is tested on its own.

#include <cstdint>
#include <string_view>

#include "output/output_state.h"
#include "platform/pstring.h"

inline constexpr std::uint8_t kPrinterFormFeed = 0x0C;
inline constexpr std::uint8_t kPrinterReturn = 13;
inline constexpr int kPageNumberWidth = 73;  // the number ends in column 73, the dot in 74
inline constexpr int kPageHeaderLines = 6;   // number line and five empty lines
inline constexpr int kPageMarginLines = 12;  // lines of a page that carry no document text

class PrintRunHost {
 public:
  virtual ~PrintRunHost() = default;
  virtual void Send(std::string_view bytes) = 0;  // one device write; its error is dropped
  virtual bool EscPressed() = 0;                  // polled before each line: a waiting Esc
  // The pause question at a page break; true goes on (the banner shown again).
  virtual bool ContinueWithNextPage() = 0;
  // LineText of line n with the codes kept; isRunLine tells its kind.
  virtual String255 Line(std::uint16_t n, bool& isRunLine) = 0;
};

struct PrintRunSettings {
  PrinterSequences sequences;          // the family's sequences
  std::int16_t pageLength = 66;        // 13..199
  bool isBlock = false;                // the marked block: short header, no filling
  bool pause = false;                  // ask before each new page
  bool alternativeLineDrawing = false; // line-drawing characters as + - |
  std::uint8_t hiddenChar = 0;         // the page-break mark
  std::uint8_t leftMargin = 0;         // blanks in front of every line
  // The line just before the first section, where the mark breaks no page;
  // 0 when the document has no sections.
  std::uint16_t lineBeforeFirstSection = 0;
};

enum class PrintRunEnd : std::uint8_t {
  kCompleted,           // every line sent, the last page filled
  kCancelled,           // Esc before a line
  kStoppedAtPageBreak,  // N at the pause question
};

class PrintRun {
 public:
  PrintRun(PrintRunHost& host, const PrintRunSettings& settings) : host_(host), settings_(settings) {}

  // Prints lines first..last (none when last < first); pageNumber counts the pages.
  PrintRunEnd Run(std::uint16_t first, std::uint16_t last, std::uint16_t& pageNumber);

 private:
  void SendHeader(std::uint16_t pageNumber);
  bool PageBreak(std::uint16_t& pageNumber);  // false: the run stops here
  bool PrintChar(std::uint8_t c, std::uint16_t n, std::uint16_t& pageNumber);

  PrintRunHost& host_;
  PrintRunSettings settings_;
  std::uint16_t linesOnPage_ = 0;  // lines finished on the current page
};
