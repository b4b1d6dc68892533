#pragma once
// What block output, send to file and printing keep between commands.

#include <cstdint>

#include "platform/pstring.h"

// The lines a print or send-to-file command puts out.
struct OutputRange {
  std::uint16_t first = 0;  // first document line to output (1-based)
  std::uint16_t last = 0;   // last line to output; last < first outputs nothing
  bool isBlock = false;     // the range is the marked block (the short page header in print)
};

enum class PrinterFamily : std::uint8_t {
  kEpson,    // Epson dot matrix compatible (ESC/P)
  kHpLaser,  // Hewlett Packard laser compatible (PCL)
};

// The printer's own byte sequences for the emphasis codes and the start of a run.
struct PrinterSequences {
  PString<7> boldOn;        // for code 6
  PString<7> boldOff;       // for code 5
  PString<7> italicOn;      // for code 16
  PString<7> italicOff;     // for code 17
  PString<7> underlineOn;   // for code 3
  PString<7> underlineOff;  // for code 4
  PString<7> runStart;      // sent once before the first page header
};

struct OutputState {
  OutputRange range;                 // the range chosen last
  PString<80> sendFileName;          // the last file name of send to file; empty at start
  char appendDefault = 'A';          // what Enter answers at "File already exists": 'A' or 'O'
  PrinterFamily family = PrinterFamily::kEpson;  // chosen at every print command
  std::int16_t pageLength = 66;      // printed lines per page, 13..199 once asked
  bool alternativeLineDrawing = false;  // line-drawing characters print as + - |
  bool continueAnswer = true;        // default of "Continue with next page": Y
  std::uint16_t pageNumber = 0;      // page being printed; 1 at the start of each run
  PrinterSequences sequences;        // filled from the family at every print command
  std::uint16_t printerHandle = 0;   // the DOS handle of LPT1, opened once at start
  bool printerOpen = false;          // printerHandle is valid
};
