// In-process cost of the page display: a whole page, and one line down (the
// one-row scroll and the one new line), on the modelled VGA at 25 rows; and
// the terminal frame after them as the presenter makes it (the PC's scrolls
// and written rows taken, the frame captured and written), for a line down,
// a page down and a screen nothing was written to. Then the viewer's own
// work for the keys a reader presses most, through the key loop, on the
// shipped manual and on the 16800-line document shaped like real text, at
// 25 and 50 rows (bench/reader_documents.h): PgDn to the end and PgUp back,
// End and Home in turn, + and - ten sections each way.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/reader_documents.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/terminal_frame.h"
#include "tests/support/hand_image.h"
#include "tests/support/test_pc.h"
#include "app/viewer.h"

namespace {

// A document of 800 lines of about 80 characters with some emphasis, in one chunk.
struct BenchDocument {
  BenchDocument() : bytes(MakeHandImage(Lines(), /*phraseCoded=*/false, 0, /*unsetFill=*/0)) {
    bytes.header().title = PString<30>("Bench");
    image = bytes.view();
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int n = 1; n <= 800; ++n)
      lines.push_back("Line " + std::to_string(n) + ": \x06" "Some emphasised words\x05 and plain text after them, ok");
    return lines;
  }
  HandImage bytes;      // header and chunk
  DocumentImage image;  // the view of them the viewer reads
};

// A viewer that has shown the document's first page.
struct StartedViewer {
  BenchDocument doc;
  TestPc pc;
  Viewer viewer{pc.machine(), doc.image};
  StartedViewer() {
    viewer.StartServices();
    viewer.Start();
  }
};

void BM_DrawPage(benchmark::State& state) {
  StartedViewer started;
  Viewer& viewer = started.viewer;
  for (auto _ : state) {
    viewer.display().DrawPage();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawPage);

void BM_LineDown(benchmark::State& state) {
  StartedViewer started;
  Viewer& viewer = started.viewer;
  for (auto _ : state) {
    if (viewer.run().view.topLine + 22 >= viewer.run().lineCount) {
      state.PauseTiming();
      viewer.navigation().Top();
      state.ResumeTiming();
    }
    viewer.navigation().LineDown();
    viewer.display().DrawPosition();
    while (started.pc.pc.TakeScroll()) {
    }
  }
}
BENCHMARK(BM_LineDown);

// The presenter's work for one frame, without the terminal's size and the write.
struct FrameMaker {
  TerminalPicture picture;  // what the terminal shows
  TerminalFrame frame;      // the frame being sent
  FrameLooks wants;         // its looks
  std::vector<ScrollEvent> scrolls;
  std::string out;          // the frame's bytes
  FrameMaker() { InvalidatePicture(picture, 25); }
  std::size_t Make(PcMachine& pc) {
    scrolls.clear();
    const RowSet written = pc.TakeWrittenRows();
    while (std::optional<ScrollEvent> event = pc.TakeScroll()) scrolls.push_back(*event);
    CaptureFrame(pc, 25, frame);
    out.clear();
    WriteFrame(picture, frame, scrolls, WriterOptions{}, out, written, wants);
    benchmark::DoNotOptimize(out.data());
    return out.size();
  }
};


// A key's drawing and its frame, from the first page to the end of the document and back to the top.
void KeyWithFrame(benchmark::State& state, void (Navigation::*key)()) {
  StartedViewer started;
  Viewer& viewer = started.viewer;
  FrameMaker maker;
  maker.Make(started.pc.pc);
  std::size_t bytes = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (viewer.run().view.topLine + 44 >= viewer.run().lineCount) {
      state.PauseTiming();
      viewer.navigation().Top();
      maker.Make(started.pc.pc);
      state.ResumeTiming();
    }
    (viewer.navigation().*key)();
    viewer.display().DrawPosition();
    bytes += maker.Make(started.pc.pc);
    ++frames;
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(frames);
}

void BM_LineDownWithFrame(benchmark::State& state) { KeyWithFrame(state, &Navigation::LineDown); }
BENCHMARK(BM_LineDownWithFrame);

void BM_PageDownWithFrame(benchmark::State& state) { KeyWithFrame(state, &Navigation::PageDown); }
BENCHMARK(BM_PageDownWithFrame);

void BM_UnchangedScreenFrame(benchmark::State& state) {
  StartedViewer started;
  FrameMaker maker;
  maker.Make(started.pc.pc);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = maker.Make(started.pc.pc);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_UnchangedScreenFrame);

// PgDn until the last page, then PgUp to the first, and again.
void BM_ReaderPageKeys(benchmark::State& state) {
  StartedReader reader(state);
  if (!Usable(state, reader)) return;
  bool down = true;
  for (auto _ : state) {
    const ViewState& view = reader.view();
    if (view.topLine + reader.rows() - 3 >= reader.lineCount()) down = false;
    if (view.topLine == 1) down = true;
    reader.Extended(down ? scan::PgDn : scan::PgUp);
  }
}
BENCHMARK(BM_ReaderPageKeys)->Apply(ReaderArgs);

void BM_ReaderEndHome(benchmark::State& state) {
  StartedReader reader(state);
  if (!Usable(state, reader)) return;
  bool end = true;
  for (auto _ : state) {
    reader.Extended(end ? scan::End : scan::Home);
    end = !end;
  }
}
BENCHMARK(BM_ReaderEndHome)->Apply(ReaderArgs);

// + ten times from the top, then - ten times, as compare_less.sh presses them.
void BM_ReaderSectionKeys(benchmark::State& state) {
  StartedReader reader(state);
  if (!Usable(state, reader)) return;
  constexpr int kStep = 10;
  int pressed = 0;
  for (auto _ : state) {
    reader.Type(pressed++ % (2 * kStep) < kStep ? "+" : "-");
  }
}
BENCHMARK(BM_ReaderSectionKeys)->Apply(ReaderArgs);

}  // namespace
