// In-process cost of the generic viewer's check of an attached document, on
// the largest image the builder makes (16800 lines, both chunks full): the
// CRC over the image, the validator, and the whole load from a program file
// (a stand-in program of the generic viewer's size, the image and its
// trailer), as the generic viewer does it before its first screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/largest_document.h"
#include "docbuild/document_builder.h"
#include "docstore/attached_image.h"
#include "docstore/document_validator.h"

namespace {

constexpr std::size_t kWidth = 9, kLonger = 6;       // as largest_source.cpp
constexpr std::size_t kProgramBytes = 2400 * 1024;  // about the generic viewer's size

const BuildResult& Largest() {
  static const BuildResult build = BuildDocument(LargestDocumentSource(kWidth, kLonger), "largest.txt");
  return build;
}

bool Usable(benchmark::State& state) {
  if (!Largest().ok()) {
    state.SkipWithError(Largest().Messages().c_str());
    return false;
  }
  return true;
}

void BM_Crc32LargestImage(benchmark::State& state) {
  if (!Usable(state)) return;
  const std::vector<std::uint8_t>& image = Largest().image;
  for (auto _ : state) benchmark::DoNotOptimize(Crc32(image.data(), image.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_Crc32LargestImage)->Unit(benchmark::kMicrosecond);

void BM_ValidateLargestImage(benchmark::State& state) {
  if (!Usable(state)) return;
  const std::vector<std::uint8_t>& image = Largest().image;
  for (auto _ : state) {
    std::vector<std::string> problems = ValidateImageBytes(image.data(), image.size());
    if (!problems.empty()) state.SkipWithError(problems.front().c_str());
    benchmark::DoNotOptimize(problems);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ValidateLargestImage)->Unit(benchmark::kMicrosecond);

// A program file with the largest image attached, removed at the end.
struct AttachedProgramFile {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("bench_attached_" + std::to_string(::getpid()) + ".bin");
  AttachedProgramFile() {
    const std::vector<std::uint8_t>& image = Largest().image;
    std::ofstream out(path, std::ios::binary);
    const std::string program(kProgramBytes, '\x90');
    out << program;
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out << MakeTrailer(image.data(), image.size());
  }
  ~AttachedProgramFile() { std::filesystem::remove(path); }
};

// The file is in the page cache after the first round, as a program just
// started is.
void BM_LoadLargestAttached(benchmark::State& state) {
  if (!Usable(state)) return;
  const AttachedProgramFile file;
  for (auto _ : state) {
    AttachedImage loaded = LoadAttachedImage(file.path.string());
    if (loaded.status != AttachedStatus::kFound) state.SkipWithError("the attached image was not found");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadLargestAttached)->Unit(benchmark::kMicrosecond);

}  // namespace
