// The builder's cost on documents of the largest size, and how much the
// phrase table shrinks the shipped documents with the optimal parse beside
// a greedy one (counters encoded_per_decoded, in the output of BM_Shipped*).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "docbuild/document_builder.h"

namespace {

// Times BuildDocument on texts made up from the word list below and on sources read from the tree.
// WordSource makes the first kind, either with very many lines or with much text; Shipped reads
// the second kind for Shrink, which builds a document with one of the two phrase parses and
// reports its sizes as counters. Sources are ready before the timed loops start, so making or
// reading them is not measured.
const char* const kWords[] = {"the", "index", "of", "articles", "and", "a", "printer", "memory", "with", "disk",
                              "that", "is", "for", "program", "screen", "to", "in", "their", "which", "reading",
                              "information", "national", "operation", "mentioned", "there", "would", "could"};

// A source of `lines` lines of words, each about `width` characters.
std::string WordSource(std::size_t lines, std::size_t width) {
  // The fixed seed gives the same text for the same arguments, so runs can be compared.
  std::mt19937 random(1);
  std::string source = "title: Largest\nmenu: yes\n---\n";
  for (std::size_t n = 0; n < lines; ++n) {
    if (n % 300 == 0) source += "@section Part " + std::to_string(n / 300 + 1) + "\n";
    // The markers count towards width: at width 6 this 15-character start is already past it and
    // the line gets no words. A line that starts empty takes words, each with a blank, until it
    // reaches or passes width.
    std::string line = n % 7 == 0 ? "{1}Heading{/1} " : "";
    while (line.size() < width) line += std::string(kWords[random() % std::size(kWords)]) + " ";
    source += line + "\n";
  }
  return source;
}

// 16800 short lines: the most lines a document may have.
void BM_BuildMostLines(benchmark::State& state) {
  const std::string source = WordSource(16800, 6);
  for (auto _ : state) {
    BuildResult r = BuildDocument(source, "most_lines.txt");
    if (!r.ok()) state.SkipWithError(r.Messages().c_str());
    benchmark::DoNotOptimize(r.image.data());
  }
}
BENCHMARK(BM_BuildMostLines)->Unit(benchmark::kMillisecond);

// Lines of 78 characters until both chunks are nearly full.
void BM_BuildTwoFullChunks(benchmark::State& state) {
  const std::string source = WordSource(3250, 78);
  for (auto _ : state) {
    BuildResult r = BuildDocument(source, "full.txt");
    if (!r.ok()) state.SkipWithError(r.Messages().c_str());
    state.counters["chunk2_bytes"] = static_cast<double>(r.stats.chunkUsed[1]);
    benchmark::DoNotOptimize(r.image.data());
  }
}
BENCHMARK(BM_BuildTwoFullChunks)->Unit(benchmark::kMillisecond);

std::string Shipped(const char* name) {
  // Two directories up from this source's path as compiled. A file that cannot be opened gives an
  // empty string, which Shrink reports.
  std::filesystem::path path = std::filesystem::path(__FILE__).parent_path().parent_path() / "documents" / name;
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Shrink(benchmark::State& state, const char* name, PhraseParse parse) {
  const std::string source = Shipped(name);
  if (source.empty()) {
    state.SkipWithError("the document's source is not in the tree yet");
    return;
  }
  // Declared outside the loop because the counters come from the last build; each round builds the
  // same source.
  BuildResult r;
  for (auto _ : state) r = BuildDocument(source, name, parse);
  if (!r.ok()) {
    state.SkipWithError(r.Messages().c_str());
    return;
  }
  state.counters["decoded_bytes"] = static_cast<double>(r.stats.decodedBytes);
  state.counters["encoded_bytes"] = static_cast<double>(r.stats.encodedBytes);
  // Below 1 when the encoding shrinks the text: 600 bytes for 1000 give 0.6.
  state.counters["encoded_per_decoded"] =
      static_cast<double>(r.stats.encodedBytes) / static_cast<double>(r.stats.decodedBytes);
  state.counters["chunks"] = r.stats.chunkCount;
}

void BM_ShippedIndexOptimal(benchmark::State& s) { Shrink(s, "indexview.txt", PhraseParse::kOptimal); }
void BM_ShippedIndexGreedy(benchmark::State& s) { Shrink(s, "indexview.txt", PhraseParse::kGreedy); }
void BM_ShippedManualOptimal(benchmark::State& s) { Shrink(s, "manualview.txt", PhraseParse::kOptimal); }
void BM_ShippedManualGreedy(benchmark::State& s) { Shrink(s, "manualview.txt", PhraseParse::kGreedy); }
BENCHMARK(BM_ShippedIndexOptimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedIndexGreedy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedManualOptimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedManualGreedy)->Unit(benchmark::kMillisecond);

}  // namespace
