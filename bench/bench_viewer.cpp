// In-process cost of the page display: a whole page, and one line down (the
// one-row scroll and the one new line), on the modelled VGA at 25 rows; and
// the terminal frame after them as the presenter makes it (the PC's scrolls
// and written rows taken, the frame captured and written), for a line down,
// a page down and a screen nothing was written to.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

}  // namespace
