// In-process cost of the generic viewer's check of an attached document, on
// the largest image the builder makes (16800 lines, both chunks full): the
// CRC over the image, the validator, and the whole load from a program file
// (a stand-in program of the generic viewer's size, the image and its
// trailer), as the generic viewer does it before its first screen, in this
// process and in a fresh one each round.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// The fastest form this processor runs.
void BM_Crc32LargestImage(benchmark::State& state) {
  if (!Usable(state)) return;
  const std::vector<std::uint8_t>& image = Largest().image;
  for (auto _ : state) benchmark::DoNotOptimize(Crc32(image.data(), image.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_Crc32LargestImage)->Unit(benchmark::kMicrosecond);

// The table form, which processors without carry-less multiply run.
void BM_Crc32ByTablesLargestImage(benchmark::State& state) {
  if (!Usable(state)) return;
  const std::vector<std::uint8_t>& image = Largest().image;
  for (auto _ : state) benchmark::DoNotOptimize(Crc32ByTables(image.data(), image.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_Crc32ByTablesLargestImage)->Unit(benchmark::kMicrosecond);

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

// The same in a process of its own each round, as the generic viewer loads
// at its start: the image's memory is fresh (a page fault a page) and the
// caches hold none of the check's code or tables. The child times its load
// and sends the time back.
void BM_LoadLargestAttachedFresh(benchmark::State& state) {
  if (!Usable(state)) return;
  const AttachedProgramFile file;
  const std::string path = file.path.string();
  for (auto _ : state) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      const auto start = std::chrono::steady_clock::now();
      const AttachedImage loaded = LoadAttachedImage(path);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double sent = loaded.status == AttachedStatus::kFound ? seconds : -1;
      const bool written = ::write(pipeEnds[1], &sent, sizeof sent) == sizeof sent;
      ::_exit(written ? 0 : 1);
    }
    double seconds = -1;
    const bool read = ::read(pipeEnds[0], &seconds, sizeof seconds) == sizeof seconds;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::waitpid(child, nullptr, 0);
    if (!read || seconds < 0) {
      state.SkipWithError("the child did not load the image");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_LoadLargestAttachedFresh)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
