#include "platform/terminal/terminal_output.h"

WriterOptions WriterOptionsOf(const TerminalSettings& settings) {
  WriterOptions options;
  options.cursorShapes = settings.cursorShapes;
  options.backgroundColourErase = settings.backgroundColourErase;
  // Without SU and SD, scrolls go as line feeds and reverse indexes, as on the console.
  options.linuxConsole = settings.linuxConsole || !settings.scrollCounts;
  options.brightColours = settings.brightColours;
  options.findScrolls = settings.scrollRegion;
  options.deleteCharacters = settings.deleteCharacters;
  options.insertCharacters = settings.insertCharacters;
  return options;
}

TerminalOutput TerminalOutputOf(const TerminalSettings& settings) {
  TerminalOutput output;
  output.writer = WriterOptionsOf(settings);
  output.glyphs = GlyphEncodingFor(settings.charset, settings.lineDrawing);
  output.replayScrolls = settings.scrollRegion;
  return output;
}

void WriteTerminalFrame(TerminalPicture& picture, const TerminalFrame& next, std::span<const ScrollEvent> scrolls,
                        const TerminalOutput& output, std::string& recoding, std::string& out, RowSet rowsWritten,
                        FrameLooks* wants) {
  // Without a scroll region the moved rows are written again instead: every
  // row a scroll moved counts as written.
  if (!output.replayScrolls && !scrolls.empty()) {
    scrolls = {};
    rowsWritten = kEveryRow;
  }
  const bool utf8 = output.glyphs.charset == TerminalCharset::Utf8;
  std::string& bytes = utf8 ? out : recoding;
  if (!utf8) recoding.clear();
  if (wants != nullptr) {
    WriteFrame(picture, next, scrolls, output.writer, bytes, rowsWritten, *wants);
  } else {
    WriteFrame(picture, next, scrolls, output.writer, bytes, rowsWritten);
  }
  if (!utf8) RecodeForTerminal(recoding, output.glyphs, out);
}
