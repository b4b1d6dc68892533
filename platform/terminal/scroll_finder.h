#pragma once
// Finding scrolls the PC did not report: rows of the next frame that the
// terminal shows already, moved up or down by the same count (a page redrawn
// after a move), and the band whose scroll saves the most bytes.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/terminal/terminal_picture.h"
#include "platform/visible_screen.h"

// A scroll of the terminal the writer found by itself, and about the bytes it saves.
struct FoundScroll {
  ScrollEvent event;  // the band and the count
  int saving = 0;     // bytes of the frame it saves, by the cheap count
};

// The hashes of the rows the terminal shows and of the rows a frame wants,
// each taken once for a frame however often it is asked for.
struct RowHashes {
  std::array<std::uint64_t, kMaxScreenRows> shown{};
  std::array<std::uint64_t, kMaxScreenRows> wanted{};
  RowSet shownTaken = 0;   // rows whose shown hash is there
  RowSet wantedTaken = 0;  // rows whose wanted hash is there
};

// Whether a scroll may pay at all: two or more rows of wants among which (not
// shown already where they are) are shown by the terminal elsewhere, moved by
// the same count; or one, when the cells its band's rows differ in say it may;
// or a blank row to be made that the terminal shows elsewhere (a scroll may
// clear the rows around it). Rows alike where they stand are never looked at,
// so a sideways move, which leaves blank rows blank, never asks for a search.
bool MovedRowsMayPay(const TerminalPicture& picture, const FrameLooks& wants, int rows, RowSet which,
                     RowHashes& hashes);

// The best band to scroll before rows 1..rows are brought to wants; empty
// when no scroll seems to save bytes. Only the shifts that move the most
// rows are looked at, and bands are ranked by a cheap count (the cells that
// differ, a move per row, the scroll's own bytes), never by encoding the
// frame: the caller measures the one band found with the writer's own bytes.
std::optional<FoundScroll> FindScroll(const TerminalPicture& picture, const FrameLooks& wants, int rows,
                                      const WriterOptions& options, RowHashes& hashes);
