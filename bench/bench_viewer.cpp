// In-process cost of the page display: a whole page, and one line down (the
// one-row scroll and the one new line), on the modelled VGA at 25 rows.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/support/test_pc.h"
#include "viewer/viewer.h"

namespace {

// A document of 800 lines of about 80 characters with some emphasis, in one chunk.
struct BenchDocument {
  BenchDocument() : header(std::make_unique<DocumentHeader>()), chunk(std::make_unique<TextChunk>()) {
    chunk->fill(' ');
    std::size_t offset = 0;
    const int lines = 800;
    for (int n = 1; n <= lines; ++n) {
      std::string line = "Line " + std::to_string(n) + ": \x06" "Some emphasised words\x05 and plain text after them, ok";
      header->lineStart[n] = static_cast<std::uint16_t>(offset);
      for (char c : line) (*chunk)[offset++] = static_cast<std::uint8_t>(c);
      (*chunk)[offset++] = 13;
    }
    header->chunkCount = 1;
    header->lineCount = lines;
    header->chunkLastLine[1] = lines;
    header->hiddenChar = 0x7E;
    header->menuStyle = 1;
    header->title = PString<30>("Bench");
    image.header = header.get();
    image.chunks[0] = chunk.get();
    image.chunkCount = 1;
  }
  std::unique_ptr<DocumentHeader> header;
  std::unique_ptr<TextChunk> chunk;
  DocumentImage image;
};

void BM_DrawPage(benchmark::State& state) {
  BenchDocument doc;
  TestPc pc;
  Viewer viewer(pc.machine(), doc.image);
  viewer.StartServices();
  viewer.startup().StartViewer();
  for (auto _ : state) {
    viewer.display().DrawPage();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawPage);

void BM_LineDown(benchmark::State& state) {
  BenchDocument doc;
  TestPc pc;
  Viewer viewer(pc.machine(), doc.image);
  viewer.StartServices();
  viewer.startup().StartViewer();
  for (auto _ : state) {
    if (viewer.run().view.topLine + 22 >= viewer.run().lineCount) {
      state.PauseTiming();
      viewer.navigation().Top();
      state.ResumeTiming();
    }
    viewer.navigation().LineDown();
    viewer.display().DrawPosition();
    while (pc.pc.TakeScroll()) {
    }
  }
}
BENCHMARK(BM_LineDown);

}  // namespace
