#pragma once
// Finding scrolls the PC did not report: rows of the next frame that the
// terminal shows already, moved up or down by the same count (a page redrawn
// after a move), and the band whose scroll saves the most bytes.

#include <optional>

#include "platform/terminal/terminal_picture.h"
#include "platform/visible_screen.h"

// A scroll of the terminal the writer found by itself, and the bytes it is
// expected to save.
struct FoundScroll {
  ScrollEvent event;  // the band and the count
  int saving = 0;     // bytes it is expected to save
};

// The best band to scroll before rows 1..rows are brought to wants; empty
// when no scroll is expected to save bytes.
std::optional<FoundScroll> FindScroll(const TerminalPicture& picture, const FrameLooks& wants, int rows,
                                      const WriterOptions& options);
