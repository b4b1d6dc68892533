// Decoding every line of a document of the largest size, as a find through
// the whole document does (LineText with the emphasis codes dropped).

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "docbuild/document_builder.h"
#include "docstore/document_image.h"
#include "docstore/line_decoder.h"

namespace {

const char* const kWords[] = {"the", "index", "of", "articles", "and", "a", "printer", "memory", "with", "disk",
                              "that", "is", "for", "program", "screen", "to", "in", "their", "which", "reading",
                              "information", "national", "operation", "mentioned", "there", "would", "could"};

// The generator's seed is fixed, so every run decodes the same text and its figures can be
// compared.
std::vector<std::uint8_t> BuildImage(std::size_t lines, std::size_t width) {
  std::mt19937 random(1);
  std::string source = "---\n";
  for (std::size_t n = 0; n < lines; ++n) {
    // Every seventh line opens with 15 characters of codes, word and tab, which count towards the
    // width: at width 6 such a line gets no words, at 78 it is filled up.
    std::string line = n % 7 == 0 ? "{1}Heading{/1}\t" : "";
    while (line.size() < width) line += std::string(kWords[random() % std::size(kWords)]) + " ";
    source += line + "\n";
  }
  return BuildDocument(source, "bench.txt").image;
}

void DecodeAll(benchmark::State& state, std::size_t lines, std::size_t width) {
  const std::vector<std::uint8_t> bytes = BuildImage(lines, width);
  if (bytes.empty()) {
    state.SkipWithError("the document did not build");
    return;
  }
  DocumentImage image = *ViewImageBytes(bytes.data(), bytes.size());
  // The decoder works on this copy of the header, as it does in the viewer.
  DocumentHeader header = *image.header;
  DecoderState decoderState;
  std::uint8_t colour = 7;
  LineDecoder decoder(header, image, decoderState, colour);
  std::size_t chars = 0;
  for (auto _ : state) {
    // Lines count from 1; a document holds at most 16800, so the 16-bit counter cannot wrap past
    // lineCount.
    for (std::uint16_t n = 1; n <= header.lineCount; ++n) {
      String255 text = decoder.LineText(n, EmphasisCodes::kDropped);
      chars += text.size();
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * header.lineCount);
  // chars has already grown over all the iterations, so unlike the line count above it is not
  // multiplied by them.
  state.SetBytesProcessed(static_cast<std::int64_t>(chars));
}

void BM_DecodeMostLines(benchmark::State& s) { DecodeAll(s, 16800, 6); }
// Words are added whole, so these lines run from 78 to 89 source characters.
void BM_DecodeTwoFullChunks(benchmark::State& s) { DecodeAll(s, 3250, 78); }
BENCHMARK(BM_DecodeMostLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTwoFullChunks)->Unit(benchmark::kMillisecond);

}  // namespace
