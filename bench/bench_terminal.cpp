// The terminal's costs: time to diff and write a frame, and the bytes the
// terminal receives for a full repaint of a typical page, a one-cell change,
// a one-line scroll of the text area (rows 2..24) with the new row drawn, the
// same with an empty new row, a page down (every text row new), and a page
// down and up as the viewer moves, keeping one row (drawn again, no scroll
// event), with the writer's search for moved rows on and off. Then the keys
// of a reader on a document shaped like real text (blank rows, repeated rules,
// short and long lines; bench/real_text_document.h) at 25 and 50 rows: page
// moves, Home and End, a find that jumps, and one column sideways, each as the
// frames the viewer draws for them, CPU and bytes per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/real_text_document.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/key_parser.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_input.h"

namespace {

void SetCell(TerminalFrame& frame, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  std::size_t i = static_cast<std::size_t>((row - 1) * kRowBytes + (column - 1) * 2);
  frame.cells[i] = ch;
  frame.cells[i + 1] = attr;
}

void WriteRow(TerminalFrame& frame, int row, const std::string& text, std::uint8_t attr) {
  for (int c = 1; c <= kScreenColumns; ++c) {
    SetCell(frame, row, c, c <= static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[c - 1]) : ' ', attr);
  }
}

// A page as the viewer shows it: title row, 23 text rows with a few
// emphasised words, status row.
TerminalFrame TypicalPage(int firstLine) {
  TerminalFrame frame;
  ClearFrame(frame, 25);
  frame.blinkEnabled = false;
  WriteRow(frame, 1, "  INDEX OF ARTICLES                                        Section: Hardware", 0x70);
  for (int r = 2; r <= 24; ++r) {
    int line = firstLine + r - 2;
    std::string text = "  " + std::to_string(line) + ". Building a parallel port interface, part " +
                       std::to_string(line % 7) + " ....... 12/89 p." + std::to_string(30 + line % 50);
    WriteRow(frame, r, text, 0x1E);
    // An emphasised word in another colour.
    for (int c = 8; c < 16; ++c) SetCell(frame, r, c, frame.Char(r, c), 0x1F);
  }
  WriteRow(frame, 25, " F1 Help  F Find  P Print  T Send  M Menu  X Run  Q Quit      Line 1     0%", 0x70);
  return frame;
}

void ScrollTextUp(TerminalFrame& frame, int nextLine) {
  for (int r = 2; r < 24; ++r) {
    std::copy_n(&frame.cells[static_cast<std::size_t>(r * kRowBytes)], kRowBytes,
                &frame.cells[static_cast<std::size_t>((r - 1) * kRowBytes)]);
  }
  TerminalFrame next = TypicalPage(nextLine - 22);
  std::copy_n(&next.cells[static_cast<std::size_t>(23 * kRowBytes)], kRowBytes,
              &frame.cells[static_cast<std::size_t>(23 * kRowBytes)]);
}

// A terminal that shows the first page already, as it does between keys.
struct ShownTerminal {
  TerminalPicture picture;        // what the terminal shows
  TerminalFrame page = TypicalPage(1);  // the frame the benchmark changes
  std::string out;                // bytes of the last write
  ShownTerminal() {
    InvalidatePicture(picture, 25);
    Send(page);
  }
  // Brings the terminal to frame; gives the bytes that took.
  std::size_t Send(const TerminalFrame& frame, std::span<const ScrollEvent> scrolls = {}) {
    out.clear();
    WriteFrame(picture, frame, scrolls, WriterOptions{}, out);
    benchmark::DoNotOptimize(out.data());
    return out.size();
  }
};

void BM_FullRepaint(benchmark::State& state) {
  ShownTerminal terminal;
  std::size_t bytes = 0;
  for (auto _ : state) {
    InvalidatePicture(terminal.picture, 25);
    bytes = terminal.Send(terminal.page);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRepaint);

void BM_UnchangedFrame(benchmark::State& state) {
  ShownTerminal terminal;
  std::size_t bytes = 0;
  for (auto _ : state) bytes = terminal.Send(terminal.page);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_UnchangedFrame);

void BM_OneCellChange(benchmark::State& state) {
  ShownTerminal terminal;
  std::size_t bytes = 0;
  std::uint8_t digit = '0';
  bool top = false;
  for (auto _ : state) {
    // One cell per frame, away from where the last write left the cursor.
    digit = digit == '9' ? '0' : static_cast<std::uint8_t>(digit + 1);
    top = !top;
    if (top) {
      SetCell(terminal.page, 5, 10, digit, 0x1E);
    } else {
      SetCell(terminal.page, 25, 70, digit, 0x70);  // the position indicator
    }
    bytes = terminal.Send(terminal.page);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneCellChange);

void BM_OneLineScroll(benchmark::State& state) {
  ShownTerminal terminal;
  const ScrollEvent scroll{2, 24, 1};
  std::size_t bytes = 0;
  int nextLine = 24;
  for (auto _ : state) {
    ScrollTextUp(terminal.page, nextLine++);
    bytes = terminal.Send(terminal.page, std::span(&scroll, 1));
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  // What the scroll costs beyond sending the new row by itself.
  ShownTerminal rowOnly;
  TerminalFrame blankRow = terminal.page;
  WriteRow(blankRow, 24, "", 0x1E);
  InvalidatePicture(rowOnly.picture, 25);
  rowOnly.Send(blankRow);
  const std::size_t newRow = rowOnly.Send(terminal.page);
  state.counters["new_row_bytes"] = static_cast<double>(newRow);
  state.counters["scroll_overhead_bytes"] = static_cast<double>(bytes) - static_cast<double>(newRow);
}
BENCHMARK(BM_OneLineScroll);

void BM_OneLineScrollEmptyRow(benchmark::State& state) {
  ShownTerminal terminal;
  const ScrollEvent scroll{2, 24, 1};
  std::size_t bytes = 0;
  for (auto _ : state) {
    ScrollTextUp(terminal.page, 24);
    WriteRow(terminal.page, 24, "", 0x1E);
    bytes = terminal.Send(terminal.page, std::span(&scroll, 1));
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneLineScrollEmptyRow);

void BM_PageDown(benchmark::State& state) {
  ShownTerminal terminal;  // showing pages[0]
  std::vector<TerminalFrame> pages;
  for (int i = 0; i < 8; ++i) pages.push_back(TypicalPage(1 + 23 * i));
  std::size_t bytes = 0;
  std::size_t next = 1;
  for (auto _ : state) {
    bytes += terminal.Send(pages[next]);
    next = next % (pages.size() - 1) + 1;  // pages 1..7 in turn, never back to the first
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PageDown);

// Pages of 22 lines, as the viewer moves: the last text row of one page is the
// first of the next. Walks down (or up) through them and back to the start.
void PageMoves(benchmark::State& state, bool down) {
  WriterOptions options;
  options.findScrolls = state.range(0) != 0;
  std::vector<TerminalFrame> pages;
  for (int i = 0; i < 32; ++i) pages.push_back(TypicalPage(1 + 22 * (down ? i : 31 - i)));
  TerminalPicture picture;
  std::string out;
  auto restart = [&] {
    InvalidatePicture(picture, 25);
    out.clear();
    WriteFrame(picture, pages[0], {}, options, out);
  };
  restart();
  std::size_t bytes = 0;
  std::int64_t moves = 0;
  std::size_t next = 1;
  for (auto _ : state) {
    out.clear();
    WriteFrame(picture, pages[next], {}, options, out);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    ++moves;
    if (++next == pages.size()) {
      state.PauseTiming();
      restart();
      next = 1;
      state.ResumeTiming();
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(moves);
}

void BM_PageDownKeepingARow(benchmark::State& state) { PageMoves(state, true); }
BENCHMARK(BM_PageDownKeepingARow)->ArgName("find_scrolls")->Arg(0)->Arg(1);

void BM_PageUpKeepingARow(benchmark::State& state) { PageMoves(state, false); }
BENCHMARK(BM_PageUpKeepingARow)->ArgName("find_scrolls")->Arg(0)->Arg(1);

// The lines of the document shaped like real text as the page shows them:
// each with the columns that are emphasised (its heading).
struct ShownLine {
  std::string text;
  bool emphasised = false;
};

const std::vector<ShownLine>& RealTextLines() {
  static const std::vector<ShownLine> lines = [] {
    std::vector<ShownLine> shown;
    const std::string source = RealTextDocumentSource();
    std::size_t at = source.find("\n---\n") + 5;
    while (at < source.size()) {
      const std::size_t end = source.find('\n', at);
      std::string line = source.substr(at, end - at);
      at = end + 1;
      if (line.rfind("@section", 0) == 0) continue;
      ShownLine row;
      if (line.rfind("@run plain '", 0) == 0) {
        row.text.assign(static_cast<std::size_t>(std::stoi(line.substr(line.find('*') + 1))), line[12]);
      } else if (line.rfind("{1}", 0) == 0) {
        row.text = line.substr(3, line.size() - 7);
        row.emphasised = true;
      } else {
        row.text = line;
      }
      shown.push_back(row);
    }
    return shown;
  }();
  return lines;
}

// The page of that document from topLine on, hOffset columns to the right,
// as the viewer draws it on rows rows: title, text rows, status with the
// line number; found (when not 0) is the line shown with its first word
// highlighted, as a find shows it.
TerminalFrame RealTextPage(int topLine, int rows, int hOffset = 0, int found = 0) {
  const std::vector<ShownLine>& lines = RealTextLines();
  TerminalFrame frame;
  ClearFrame(frame, static_cast<std::uint8_t>(rows));
  frame.blinkEnabled = false;
  WriteRow(frame, 1, "Real Text                  \x15-Part " + std::to_string(topLine / 300 + 1) +
                         "                       <H>elp, <I>nfo ", 0x70);
  for (int r = 2; r < rows; ++r) {
    const std::size_t n = static_cast<std::size_t>(topLine + r - 3);
    const ShownLine line = n < lines.size() ? lines[n] : ShownLine{};
    std::string text = static_cast<int>(line.text.size()) > hOffset ? line.text.substr(static_cast<std::size_t>(hOffset)) : "";
    if (hOffset > 0) text = "\xae" + (text.empty() ? "" : text.substr(1));
    if (text.size() > 80) text = text.substr(0, 79) + "\xaf";
    WriteRow(frame, r, text, line.emphasised ? 0x0F : 0x07);
    if (found != 0 && static_cast<int>(n) + 1 == found) {
      for (int c = 1; c <= kScreenColumns && frame.Char(r, c) != ' '; ++c) SetCell(frame, r, c, frame.Char(r, c), 0x70);
    }
  }
  const int bottom = topLine + rows - 3;
  WriteRow(frame, rows, " L: " + std::to_string(bottom) + "   " + std::to_string(bottom * 100 / 16800) +
                            "%  PgUp/Dn,Hm,End, <F>ind, <R>epeat,                      <Q>uit ", 0x70);
  return frame;
}

// Frames in turn, the terminal brought from each to the next; CPU and bytes
// per frame. With a second argument of 0, without the writer's search for
// moved rows: what the search costs and what it saves.
void WriteFrames(benchmark::State& state, const std::vector<TerminalFrame>& frames) {
  const int rows = frames.front().rows;
  WriterOptions options;
  options.findScrolls = state.range(1) != 0;
  TerminalPicture picture;
  InvalidatePicture(picture, static_cast<std::uint8_t>(rows));
  std::string out;
  WriteFrame(picture, frames.front(), {}, options, out);
  std::size_t bytes = 0;
  std::int64_t written = 0;
  std::size_t next = 1;
  auto wants = std::make_unique<FrameLooks>();  // kept between frames, as the presenter keeps it
  for (auto _ : state) {
    out.clear();
    WriteFrame(picture, frames[next], {}, options, out, kEveryRow, *wants);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    ++written;
    next = (next + 1) % frames.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(written);
}

// PgDn through the document and PgUp back: a page is rows - 3 lines (one row kept).
void BM_RealTextPageMoves(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<TerminalFrame> frames;
  for (int i = 0; i < 40; ++i) frames.push_back(RealTextPage(1 + 2000 + i * (rows - 3), rows));
  for (int i = 38; i > 0; --i) frames.push_back(RealTextPage(1 + 2000 + i * (rows - 3), rows));
  WriteFrames(state, frames);
}
BENCHMARK(BM_RealTextPageMoves)->ArgNames({"rows", "find_scrolls"})->ArgsProduct({{25, 50}, {0, 1}});

// End and Home in turn.
void BM_RealTextHomeEnd(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  WriteFrames(state, {RealTextPage(1, rows), RealTextPage(static_cast<int>(kRealTextLines) - rows + 3, rows)});
}
BENCHMARK(BM_RealTextHomeEnd)->ArgNames({"rows", "find_scrolls"})->ArgsProduct({{25, 50}, {0, 1}});

// Finds that jump: each found line on row 12, highlighted.
void BM_RealTextFindHits(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::vector<ShownLine>& lines = RealTextLines();
  std::vector<TerminalFrame> frames;
  for (std::size_t n = 0; n < lines.size() && frames.size() < 40; ++n) {
    if (lines[n].text.find(kRealTextFindWord) == std::string::npos) continue;
    const int line = static_cast<int>(n) + 1;
    frames.push_back(RealTextPage(std::max(1, line - 10), rows, 0, line));
  }
  WriteFrames(state, frames);
}
BENCHMARK(BM_RealTextFindHits)->ArgNames({"rows", "find_scrolls"})->ArgsProduct({{25, 50}, {0, 1}});

// Right through 20 columns and Left back, on a page with long lines.
void BM_RealTextSideways(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<TerminalFrame> frames;
  for (int offset = 0; offset <= 20; ++offset) frames.push_back(RealTextPage(2001, rows, offset));
  for (int offset = 19; offset > 0; --offset) frames.push_back(RealTextPage(2001, rows, offset));
  WriteFrames(state, frames);
}
BENCHMARK(BM_RealTextSideways)->ArgNames({"rows", "find_scrolls"})->ArgsProduct({{25, 50}, {0, 1}});

void BM_ParseKeys(benchmark::State& state) {
  const std::string stream = "jjjj\x1b[6~\x1b[5~\x1bOP\x1b[1;5D\x1b[21;2~q\xc3\xa9\x1b[[A\x1b" "c\r\x7f";
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
  std::int64_t keys = 0;
  for (auto _ : state) {
    TerminalInput input;
    FeedInput(input, bytes);
    while (TakeKey(input)) ++keys;
  }
  state.SetItemsProcessed(keys);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_ParseKeys);

}  // namespace
