#include "platform/terminal/terminal_output.h"

WriterOptions WriterOptionsOf(const TerminalSettings& settings) {
  WriterOptions options;
  options.cursorShapes = settings.cursorShapes;
  options.backgroundColourErase = settings.backgroundColourErase;
  // Without SU and SD, scrolls go as line feeds and reverse indexes, as on the console.
  options.linuxConsole = settings.linuxConsole || !settings.scrollCounts;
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
                        const TerminalOutput& output, std::string& written, std::string& out) {
  // Without a scroll region the moved rows are written again instead.
  if (!output.replayScrolls) scrolls = {};
  if (output.glyphs.charset == TerminalCharset::Utf8) {
    WriteFrame(picture, next, scrolls, output.writer, out);
    return;
  }
  written.clear();
  WriteFrame(picture, next, scrolls, output.writer, written);
  RecodeForTerminal(written, output.glyphs, out);
}
