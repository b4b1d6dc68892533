#pragma once
// The viewer's own state: the document header, the screen, keyboard and
// decoder globals, the colours and the view. A plain record without pointers;
// the whole run's record (app/run_state.h) holds it beside the
// features' states.

#include <cstdint>

#include "docstore/document_header.h"
#include "docstore/line_decoder.h"
#include "platform/pstring.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/window_stack.h"

// The viewer's named colours.
struct ColourSet {
  CellAttr text = 0x07;       // document text; the text attribute between commands
  CellAttr emphasis1 = 0x0E;  // text after emphasis code 6
  CellAttr emphasis2 = 0x0A;  // text after emphasis code 16
  CellAttr emphasis3 = 0x0F;  // text after emphasis code 3
  CellAttr bar = 0x70;        // title row and status row
  CellAttr block = 0x70;      // lines of the marked block; 0x07 when text has the same background
  CellAttr message = 0x1F;    // bottom-row messages, prompts and questions
  CellAttr found = 0x30;      // highlight of a search hit
};

// What part of the document is on the screen, and the marked block.
struct ViewState {
  std::uint16_t topLine = 0;             // document line on row 2; at least 1 once started
  std::uint16_t linesAbove = 0;          // lines above the screen: always topLine - 1
  std::uint8_t hOffset = 0;              // columns scrolled off to the left, 0..193
  std::uint16_t bookmarkTop = 0;         // topLine saved by S; 0: no bookmark
  std::uint16_t bookmarkLinesAbove = 0;  // linesAbove saved by S
  std::uint16_t bookmarkHOffset = 0;     // hOffset saved by S
  bool marking = false;                  // block marking is on: blockFirst..blockLast are highlighted
  bool blockFollows = false;             // the marked block still follows the view
  std::uint16_t blockAnchor = 0;         // line where marking started
  std::uint16_t blockFirst = 0;          // first line of the marked block
  std::uint16_t blockLast = 0;           // last line of the marked block
  std::uint16_t currentSection = 0;      // section holding topLine; 0: before the first or none
  std::uint8_t lastKey = 0;              // key code being handled, upper-cased
  bool repeatingSearch = false;          // a repeat search started from the main loop runs
};

// The three records of a run, from the largest: RunState (app/run_state.h)
// is the whole run, every subsystem's part and the heap; ViewerState is the
// viewer subsystem's part of it, beside SearchState, OutputState and the
// others; ViewState, inside ViewerState, is only what part of the document
// is on the screen.
struct ViewerState {
  DocumentHeader header;  // in-memory copy of the embedded header (scheme, menu entries change here)

  DecoderState decoder;          // line decoder globals
  ScreenOutputState screen;      // screen output globals
  WindowStackState windows;      // window stack and cursor globals
  KeyboardState keyboard;        // keyboard and line editor globals

  CellAttr savedAttr = 0;        // text attribute when the viewer started; RestoreScreen puts it back
  std::uint8_t screenRows = 25;  // text rows: row 1 title, row screenRows status
  AdapterClass adapterClass = AdapterClass::Cga;  // 1 monochrome, 2 CGA, 3 EGA or VGA
  bool cgaScrollFix = false;     // a CGA: blinking is switched off again after each one-row scroll
  ColourSet colours;             // the viewer's colours
  PString<80> marginString;      // leftMargin blanks, in front of every text line
  // Full path of HELP.DOC found at start-up; empty when none. Host paths are
  // longer than DOS's, so this holds up to 255 characters; a longer path is
  // not taken (a cut path would name nothing).
  String255 helpPath;
  bool helpFound = false;        // helpPath is not empty
  std::uint8_t menuEntryWidth = 0;  // length of the longest trimmed menu entry
  std::uint8_t menuSelection = 0;   // menu entry the document menu starts on

  ViewState view;                // what the screen shows
  std::uint16_t lineCount = 0;   // document lines, copied from the header at start-up
  bool drawPastEnd = false;      // DrawLine decodes lines past lineCount (the picture lines)
};
