#pragma once
// Finding scrolls the PC did not report: rows of the next frame that the
// terminal shows already, moved up or down by the same count (a page redrawn
// after a move), and the band whose scroll saves the most bytes.

#include <optional>

#include "platform/terminal/terminal_picture.h"
#include "platform/visible_screen.h"

// A scroll of the terminal the writer found by itself, and the bytes it saves.
struct FoundScroll {
  ScrollEvent event;  // the band and the count
  int saving = 0;     // bytes of the frame it saves
};

// The best band to scroll before rows 1..rows are brought to wants (the looks
// of next); empty when no scroll saves bytes. The bytes are those the scroll
// replay, the row writer and the cursor writer themselves send.
std::optional<FoundScroll> FindScroll(const TerminalPicture& picture, const TerminalFrame& next,
                                      const FrameLooks& wants, int rows, const WriterOptions& options);
