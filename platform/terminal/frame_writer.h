#pragma once
// The cell differ and escape writer: turns the next frame into the bytes that
// bring the terminal from what it shows now to that frame. Only changed cells
// are sent, cursor moves are the cheapest that reach the next cell, SGR is sent
// only when the look changes (and then the shortest change), runs of blanks are
// erased rather than sent, and a scroll of the PC screen becomes a scroll of
// the terminal (a scroll region, left set for the next scroll of the same rows).
// A frame redrawn with rows the terminal shows already, moved up or down (a
// page move), is scrolled too when that is shorter. Rows a scroll leaves
// alone go before it when the pen the terminal has is theirs, so that the
// pen changes once in the frame rather than twice.
//
// The steps of a frame: repaint all when the terminal shows something else;
// replay the PC's own scrolls; else look for moved rows (the scroll finder,
// by a cheap count) and, for the one band it finds, write the frame both
// ways and send the shorter; the rows go through the row shifter (sideways
// moves in place) to the row writer; the cursor last.

#include <span>
#include <string>

#include "platform/terminal/sgr_codes.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_picture.h"
#include "platform/visible_screen.h"

// Appends to out the bytes for next. scrolls are the PC's scrolls since the
// last frame, oldest first; written the rows of the PC's screen written since
// then (the others show what the last frame showed, moved by the scrolls).
void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out, RowSet written = kEveryRow);

// The same with room for the frame's looks that the caller keeps between
// frames (32 KB a frame need not fill first).
void WriteFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                const WriterOptions& options, std::string& out, RowSet written, FrameLooks& wants);
