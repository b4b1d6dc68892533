#pragma once
// How frames go to the terminal the settings describe: the frame writer's
// options, the bytes of the glyphs in the terminal's character set, and
// whether the PC's scrolls can be replayed as scrolls.

#include <span>
#include <string>

#include "platform/terminal/frame_writer.h"
#include "platform/terminal/glyph_encoding.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_settings.h"

// What the writer may use on the terminal the settings describe.
WriterOptions WriterOptionsOf(const TerminalSettings& settings);

struct TerminalOutput {
  WriterOptions writer;       // what the frame writer may use
  GlyphEncoding glyphs;       // the terminal's character set and line drawing
  bool replayScrolls = true;  // scrolls go out as scrolls; else their rows are written again
};

TerminalOutput TerminalOutputOf(const TerminalSettings& settings);

// The bytes that make the terminal show next (appended to out), with the
// PC's scrolls since the last frame and the rows written since then (see
// WriteFrame); recoding is scratch space for a terminal that is not UTF-8,
// wants the room for the frame's looks when the caller keeps one.
void WriteTerminalFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                        const TerminalOutput& output, std::string& recoding, std::string& out,
                        RowSet rowsWritten = kEveryRow, FrameLooks* wants = nullptr);
