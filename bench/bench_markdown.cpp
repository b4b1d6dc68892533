// Markdown against the builder's own format of the same text, in one run:
// - BM_ReadMarkdown1MB / BM_ReadOwnFormat1MB: reading 1 MB of Markdown into
//   the document's lines (conversion and the builder's own reading) against
//   reading the converted source alone; the text is wrapped to 255 columns
//   so that all of it fits the 16800 lines a document holds (else the
//   conversion would stop early), and it is more than two chunks hold, so
//   these stop before the layout;
// - BM_ConvertMarkdown1MB: the conversion alone, what the first of those
//   does that the second does not;
// - BM_BuildMarkdownFull / BM_BuildOwnFormatFull: whole builds of a
//   Markdown document that fills both chunks, against its own-format source.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "docbuild/markdown_builder.h"
#include "docbuild/markdown_source.h"
#include "docbuild/source_parser.h"

namespace {

const char* const kWords[] = {"the", "index", "of", "articles", "and", "a", "printer", "memory", "with", "disk",
                              "that", "is", "for", "program", "screen", "to", "in", "their", "which", "reading",
                              "information", "national", "operation", "mentioned", "there", "would", "could"};

// Markdown of about `bytes` bytes: sections of paragraphs with emphasis, a
// list and a code block each.
std::string MarkdownText(std::size_t bytes, const std::string& frontMatter = "") {
  std::mt19937 random(1);
  auto word = [&] { return std::string(kWords[random() % std::size(kWords)]); };
  std::string md = frontMatter;
  for (std::size_t section = 1; md.size() < bytes; ++section) {
    md += "## Part " + std::to_string(section) + "\n\n";
    for (int p = 0; p < 4; ++p) {
      for (int w = 0; w < 60; ++w) md += (w % 13 == 5 ? "**" + word() + "**" : word()) + (w % 17 == 16 ? "\n" : " ");
      md += "\n\n";
    }
    for (int i = 0; i < 3; ++i) md += "- " + word() + " " + word() + " *" + word() + "*\n";
    md += "\n```\nint " + word() + " = 0;\n```\n\n";
  }
  return md;
}

const std::string kWide = "---\nwrap-width: 255\n---\n";

void BM_ReadMarkdown1MB(benchmark::State& state) {
  const std::string md = MarkdownText(1 << 20, kWide);
  if (!ConvertMarkdown(md, "big.md").refusals.empty()) state.SkipWithError("the text does not fit a document");
  for (auto _ : state) {
    MarkdownSource converted = ConvertMarkdown(md, "big.md");
    Diagnostics diags;
    diags.file = "big.md";
    benchmark::DoNotOptimize(ParseSource(converted.source, diags));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * md.size()));
}
BENCHMARK(BM_ReadMarkdown1MB)->Unit(benchmark::kMillisecond);

void BM_ReadOwnFormat1MB(benchmark::State& state) {
  const std::string source = ConvertMarkdown(MarkdownText(1 << 20, kWide), "big.md").source;
  for (auto _ : state) {
    Diagnostics diags;
    diags.file = "big.txt";
    benchmark::DoNotOptimize(ParseSource(source, diags));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ReadOwnFormat1MB)->Unit(benchmark::kMillisecond);

void BM_ConvertMarkdown1MB(benchmark::State& state) {
  const std::string md = MarkdownText(1 << 20, kWide);
  for (auto _ : state) benchmark::DoNotOptimize(ConvertMarkdown(md, "big.md"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * md.size()));
}
BENCHMARK(BM_ConvertMarkdown1MB)->Unit(benchmark::kMillisecond);

// About as much Markdown as two chunks take once phrase-coded.
constexpr std::size_t kFullBytes = 150 * 1024;

void BM_BuildMarkdownFull(benchmark::State& state) {
  const std::string md = MarkdownText(kFullBytes);
  for (auto _ : state) {
    std::vector<Diagnostic> warnings;
    BuildResult r = BuildMarkdownDocument(md, "full.md", warnings);
    if (!r.ok()) state.SkipWithError(r.Messages().substr(0, 200).c_str());
    benchmark::DoNotOptimize(r.image.data());
  }
}
BENCHMARK(BM_BuildMarkdownFull)->Unit(benchmark::kMillisecond);

void BM_BuildOwnFormatFull(benchmark::State& state) {
  const std::string source = ConvertMarkdown(MarkdownText(kFullBytes), "full.md").source;
  for (auto _ : state) {
    BuildResult r = BuildDocument(source, "full.txt");
    if (!r.ok()) state.SkipWithError(r.Messages().substr(0, 200).c_str());
    benchmark::DoNotOptimize(r.image.data());
  }
}
BENCHMARK(BM_BuildOwnFormatFull)->Unit(benchmark::kMillisecond);

}  // namespace
