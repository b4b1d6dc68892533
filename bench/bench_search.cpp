// In-process cost of a find that misses over the whole of the largest
// document the builder makes (16800 lines, both chunks full): the F command
// with its prompt and question as the main loop runs it, and a repeat (R).
// The 1.5 s of the miss message pass on the test PC's recording sleeper, so
// the figures are the search alone. Counters: lines, decoded_bytes (the text
// the search goes through), chunk2_bytes. Then a find hit as a reader
// repeats it (R after a first find of a word the document has now and then,
// the hit's page drawn and highlighted), on the shipped manual and on the
// 16800-line document shaped like real text, at 25 and 50 rows
// (bench/reader_documents.h). Counter: lines_per_hit, the lines a repeat
// goes through to its hit.

#include <benchmark/benchmark.h>

#include "bench/largest_document.h"
#include "bench/reader_documents.h"
#include "docbuild/document_builder.h"
#include "docstore/document_image.h"
#include "tests/support/test_pc.h"
#include "app/viewer.h"

namespace {

constexpr std::size_t kWidth = 9, kLonger = 6;  // the longest lines that still fit; largest_source.cpp too

struct LargestDocument {
  LargestDocument() : build(BuildDocument(LargestDocumentSource(kWidth, kLonger), "largest.txt")) {
    if (build.ok()) image = *ViewImageBytes(build.image.data(), build.image.size());
  }
  BuildResult build;    // the built image
  DocumentImage image;  // the viewer's view of it
};

const LargestDocument& Largest() {
  static const LargestDocument document;
  return document;
}

struct StartedViewer {
  TestPc pc;
  Viewer viewer{pc.machine(), Largest().image};
  StartedViewer() {
    viewer.StartServices();
    viewer.Start();
  }
};

bool Usable(benchmark::State& state) {
  const BuildResult& build = Largest().build;
  if (!build.ok()) {
    state.SkipWithError(build.Messages().c_str());
    return false;
  }
  state.counters["lines"] = static_cast<double>(build.stats.lines);
  state.counters["decoded_bytes"] = static_cast<double>(build.stats.decodedBytes);
  state.counters["chunk2_bytes"] = static_cast<double>(build.stats.chunkUsed[1]);
  return true;
}

void ExpectMissed(benchmark::State& state, StartedViewer& started, unsigned misses) {
  if (started.pc.sleeper.calls != misses) state.SkipWithError("the search did not miss");
}

// F, the missing word, Enter, G: the whole command through the key loop.
void BM_FindMissWholeDocument(benchmark::State& state) {
  if (!Usable(state)) return;
  StartedViewer started;
  unsigned misses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    started.pc.keys.Type("f").Type(kMissingWord).Enter().Type("g");
    state.ResumeTiming();
    started.viewer.mainLoop().HandleKey();
    ++misses;
  }
  ExpectMissed(state, started, misses);
}
BENCHMARK(BM_FindMissWholeDocument)->Unit(benchmark::kMillisecond);

// R after that find: the same lines without the prompts.
void BM_RepeatMissWholeDocument(benchmark::State& state) {
  if (!Usable(state)) return;
  StartedViewer started;
  started.pc.keys.Type("f").Type(kMissingWord).Enter().Type("g");
  started.viewer.mainLoop().HandleKey();
  unsigned misses = 1;
  for (auto _ : state) {
    state.PauseTiming();
    started.pc.keys.Type("r");
    state.ResumeTiming();
    started.viewer.mainLoop().HandleKey();
    ++misses;
  }
  ExpectMissed(state, started, misses);
}
BENCHMARK(BM_RepeatMissWholeDocument)->Unit(benchmark::kMillisecond);

// R, over and over; at the last hit the find starts again from the top (untimed).
void BM_ReaderFindHit(benchmark::State& state) {
  StartedReader reader(state);
  if (!Usable(state, reader)) return;
  const std::string find = std::string("f") + reader.document.findWord + "\rg";
  const SearchState& search = reader.viewer.state().search;
  auto findFromTheTop = [&] {
    reader.Extended(scan::Home);
    reader.Type(find.c_str());
  };
  findFromTheTop();
  std::int64_t hits = 0, lines = 0;
  for (auto _ : state) {
    const unsigned misses = reader.pc.sleeper.calls;
    const std::uint16_t from = search.resumeLine;
    reader.Type("r");
    if (reader.pc.sleeper.calls != misses) {
      state.PauseTiming();
      findFromTheTop();
      state.ResumeTiming();
      continue;
    }
    ++hits;
    lines += search.resumeLine - from;
  }
  if (hits == 0) {
    state.SkipWithError("no repeat found the word");
    return;
  }
  state.counters["lines_per_hit"] = static_cast<double>(lines) / static_cast<double>(hits);
}
BENCHMARK(BM_ReaderFindHit)->Apply(ReaderArgs);

}  // namespace
