// What reading the terminal costs at start-up (its terminfo entry found,
// read and parsed; the settings made from it) and what a character set other
// than UTF-8 adds to a frame (the writer's bytes recoded, with line drawing):
// a full repaint of a page with a frame of box lines, UTF-8 against Latin-1.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/glyph_encoding.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminfo_database.h"
#include "platform/terminal/terminfo_entry.h"

namespace {

std::optional<std::string> NoVariables(const char*) { return std::nullopt; }

void BM_LoadEntry(benchmark::State& state) {
  const std::vector<std::string> dirs = TerminfoDirectories(NoVariables);
  for (auto _ : state) {
    std::optional<TerminfoEntry> entry = LoadTerminfo("xterm-256color", dirs);
    benchmark::DoNotOptimize(entry);
  }
}
BENCHMARK(BM_LoadEntry);

void BM_SettingsFromEntry(benchmark::State& state) {
  std::optional<TerminfoEntry> entry = LoadTerminfo("xterm-256color", TerminfoDirectories(NoVariables));
  for (auto _ : state) {
    SettingsResult read = ReadTerminalSettings(NoVariables, entry, std::string("UTF-8"));
    TerminalOutput output = TerminalOutputOf(read.settings);
    benchmark::DoNotOptimize(output);
  }
}
BENCHMARK(BM_SettingsFromEntry);

// A page with a box drawn round it and accented letters inside.
TerminalFrame BoxedPage() {
  TerminalFrame frame;
  ClearFrame(frame, 25);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      bool edge = r == 1 || r == 25 || c == 1 || c == kScreenColumns;
      std::uint8_t ch = edge ? (r == 1 || r == 25 ? 0xC4 : 0xB3) : static_cast<std::uint8_t>(c % 7 == 0 ? 0x82 : 'a' + c % 26);
      std::size_t i = static_cast<std::size_t>((r - 1) * kRowBytes + (c - 1) * 2);
      frame.cells[i] = ch;
      frame.cells[i + 1] = 0x1E;
    }
  }
  return frame;
}

void BM_RepaintInCharset(benchmark::State& state) {
  TerminalSettings settings;
  settings.charset = state.range(0) ? TerminalCharset::Latin1 : TerminalCharset::Utf8;
  std::optional<TerminfoEntry> entry = LoadTerminfo("xterm-256color", TerminfoDirectories(NoVariables));
  if (entry) settings.lineDrawing = LineDrawingOf(*entry);
  TerminalOutput output = TerminalOutputOf(settings);
  TerminalFrame page = BoxedPage();
  TerminalPicture picture;
  std::string written;
  std::string out;
  for (auto _ : state) {
    InvalidatePicture(picture, 25);
    out.clear();
    WriteTerminalFrame(picture, page, {}, output, written, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_RepaintInCharset)->ArgName("latin1")->Arg(0)->Arg(1);

}  // namespace
