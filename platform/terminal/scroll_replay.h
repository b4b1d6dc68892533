#pragma once
// Replaying the PC's scrolls on the terminal: a scroll region and SU/SD (or
// line feeds and reverse index on the Linux console), with the known looks
// moved alike.

#include <optional>
#include <string>

#include "platform/terminal/terminal_picture.h"
#include "platform/visible_screen.h"

// Sets the terminal's scroll region; DECSTBM also homes the cursor.
void SetRegion(TerminalPicture& picture, int top, int bottom, std::string& out);

// The scroll region a picture knows the terminal has.
struct KnownRegion {
  bool known = false;       // the margins below are right
  std::uint8_t top = 1;     // first row, 1-based
  std::uint8_t bottom = 0;  // last row; 0: the terminal's last row
};

KnownRegion RegionOf(const TerminalPicture& picture);

// What setting the scroll region the terminal had before again costs once it
// has after's: a region given up is set again for the next scroll of the same
// rows, and that counts against what gave it up.
std::size_t RegionRestoreCost(const KnownRegion& before, const TerminalPicture& after);

// The scroll lies within the rows the picture and the terminal have.
bool ScrollFits(const TerminalPicture& picture, const ScrollEvent& event);

// The pen ApplyScroll sets before the scroll, for the blank rows it brings
// in; none when it sets none.
std::optional<CellStyle> PenForScroll(const TerminalFrame& next, const ScrollEvent& event,
                                      const WriterOptions& options);

// Scrolls the terminal's rows top..bottom as the PC did and moves the known
// looks alike. The pen is first set to the style the new rows end in, so that
// the blank rows the terminal brings in already match where it can.
void ApplyScroll(TerminalPicture& picture, const TerminalFrame& next, const ScrollEvent& event,
                 const WriterOptions& options, std::string& out);
