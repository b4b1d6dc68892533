#pragma once
// A source document once read: its settings and its lines, each line's text
// already in CP437 as the viewer's LineText gives it back (codes kept, TAB
// as byte 9), with the place in the source it came from.

#include <cstdint>
#include <string>
#include <vector>

#include "docbuild/line_encoder.h"
#include "docstore/document_header.h"
#include "platform/pstring.h"

// A place in a source file, for messages.
struct SourcePosition {
  std::uint32_t line = 0;    // 1-based source line
  std::uint32_t column = 0;  // 1-based character (not byte) in that line
};

// One refusal: printed as file:line:column: message.
struct Diagnostic {
  std::string file;       // source file name as given
  SourcePosition where;   // where the fault is
  std::string message;    // what is wrong, in words
};

std::string FormatDiagnostic(const Diagnostic& d);

// The settings block, with the defaults of the source format.
struct BuildSettings {
  PString<30> title;                                    // title row text
  std::uint8_t colourScheme = 0;                        // 0..18
  std::uint8_t ownColours[5] = {0x07, 0x07, 0x0F, 0x0E, 0x0A};  // bar, text, emphasis 1, 2, 3
  std::uint8_t menuBoxColour = 0x1F;                    // menu area
  std::uint8_t menuBarColour = 0x30;                    // menu selection bar
  std::uint8_t menuStyle = 1;                           // 1..50
  bool menu = false;                                    // every section is a menu entry
  std::uint8_t headingCount = 0;                        // headings in use, 0..3
  PString<40> heading[kMaxHeadings];                    // menu headings
  std::uint8_t infoCount = 0;                           // info lines in use, 0..10
  PString<58> infoLine[kMaxInfoLines];                  // info box lines
  bool phraseCoding = true;                             // store lines with phrase codes
  std::uint8_t outputLevel = 0;                         // 0..3
  std::uint8_t hiddenChar = 0x7E;                       // page-break mark
  std::uint16_t blockLimit = 10;                        // 1..65535
  std::uint8_t leftMargin = 0;                          // 0..80
  bool menuPicture = false;                             // menu drawn over the picture lines
};

// One document line.
struct SourceLine {
  SourcePosition where;         // its source line (column 1)
  bool isRun = false;           // a run line, else a text line
  bool runsColoured = false;    // a run line with coloured runs
  std::string text;             // a text line's CP437 text
  std::vector<RunItem> runs;    // a run line's items
};

// One section: where it starts and its menu name.
struct SourceSection {
  std::uint16_t firstLine = 0;  // document line that starts it
  PString<40> name;             // its menu entry
  SourcePosition where;         // its @section line
};

struct SourceDocument {
  BuildSettings settings;                   // the settings block
  std::vector<SourceLine> textLines;        // lines 1..lineCount
  std::vector<SourceLine> pictureLines;     // the lines after @picture
  std::vector<SourceSection> sections;      // in order
  SourcePosition end;                       // just past the last source line
};

// The most refusals listed; a source with more gets the count of the rest,
// and no more memory.
inline constexpr std::size_t kMaxFaultsListed = 100;

inline bool ComesBefore(SourcePosition a, SourcePosition b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// The refusals found so far, with the file name they are reported under.
struct Diagnostics {
  std::string file;               // source file name as given
  std::vector<Diagnostic> list;   // the first refusals in the source (not in order), at most kMaxFaultsListed
  std::size_t unlisted = 0;       // refusals found past those, only counted
  SourcePosition lastListed;      // the latest place in list, once it is full

  void Error(SourcePosition where, std::string message) {
    if (list.size() < kMaxFaultsListed) {
      list.push_back({file, where, std::move(message)});
      if (list.size() == kMaxFaultsListed) FindLastListed();
      return;
    }
    ++unlisted;
    if (!ComesBefore(where, lastListed)) return;
    // Found late but earlier in the source (an empty section is known only
    // at the next one): it takes the place of the latest listed.
    for (Diagnostic& d : list) {
      if (d.where.line == lastListed.line && d.where.column == lastListed.column) {
        d = {file, where, std::move(message)};
        break;
      }
    }
    FindLastListed();
  }
  bool Any() const { return !list.empty(); }

 private:
  void FindLastListed() {
    lastListed = list.front().where;
    for (const Diagnostic& d : list)
      if (ComesBefore(lastListed, d.where)) lastListed = d.where;
  }
};
