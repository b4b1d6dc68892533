// In-process cost of the page display: a whole page, and one line down (the
// one-row scroll and the one new line), on the modelled VGA at 25 rows.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/support/hand_image.h"
#include "tests/support/test_pc.h"
#include "viewer/app/viewer.h"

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

}  // namespace
