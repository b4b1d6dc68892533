#pragma once
// What a printer would make of the byte stream the viewer sends to LPT1:
// pages (a form feed ends one), lines (a line feed ends one, a carriage
// return is the way back to the margin), and the bold, italic and underline
// that the HP laser (PCL) and Epson (ESC/P) sequences switch. The page lays
// the pages out as paper; the tests read their text.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PrintedRun {
  std::string text;  // UTF-8 (code page 437 glyphs)
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const PrintedRun&, const PrintedRun&) = default;
};

using PrintedLine = std::vector<PrintedRun>;  // runs of one look each; empty for an empty line

struct PrintedPages {
  std::vector<std::vector<PrintedLine>> pages;
  unsigned pageLength = 0;  // lines per page an Epson stream set (ESC C n), else 0
};

PrintedPages ReadPrinterStream(std::span<const std::uint8_t> stream);

// The plain text of a line, its runs joined.
std::string LineText(const PrintedLine& line);

// The pages as HTML for printing: one <section class="sheet"> per page, each
// line a <div> (an empty line a <div> with a blank), runs in <b>, <i>, <u>.
std::string PrintedPagesHtml(const PrintedPages& printed);
