// Sending the largest document the builder can make (16800 lines, two full
// chunks, every byte a phrase code) to a file on the host, and printing it
// to a file destination, with the key poll of every line. Bytes per second
// count the bytes written. bench/compare_cp.sh sets these figures beside cp.
//
//   build/bench/bench_output [--benchmark_filter=SendToFile]
// BENCH_OUTPUT_DIR names the directory for the files (default /tmp); the
// benchmark works in it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "docstore/phrase_table.h"
#include "platform/host/host_dos.h"
#include "platform/printer/no_printer_device.h"
#include "platform/host/no_program_execution.h"
#include "platform/printer/file_printer.h"
#include "tests/support/hand_image.h"
#include "tests/support/test_pc.h"
#include "app/viewer.h"

namespace {

namespace fs = std::filesystem;

// The code of the longest phrase: every byte of the document stands for it.
char LongestPhraseCode() {
  const PhraseTable& table = ThePhraseTable();
  std::size_t best = 0;
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (table[k].length > table[best].length) best = k;
  }
  return static_cast<char>(0x7F + best);
}

// 8400 lines in each chunk, filling its 64512 bytes: 7 or 6 codes and the CR.
std::vector<std::string> FullLines() {
  const char code = LongestPhraseCode();
  const std::size_t perChunk = kMaxLines / 2;
  const std::size_t longLines = kChunkBytes - perChunk * 7;  // lines with 7 codes
  std::vector<std::string> lines;
  for (int chunk = 0; chunk < 2; ++chunk) {
    for (std::size_t i = 0; i < perChunk; ++i) lines.emplace_back(i < longLines ? 7 : 6, code);
  }
  return lines;
}

std::string OutputDir() {
  const char* dir = std::getenv("BENCH_OUTPUT_DIR");
  return dir != nullptr ? dir : "/tmp";
}

struct HostViewer {
  explicit HostViewer(PrinterDevice& lpt1)
      : bytes(MakeHandImage(FullLines(), /*phraseCoded=*/true, kMaxLines / 2, /*unsetFill=*/0)),
        image(SetUp(bytes)),
        dos(lpt1, programs, 0),
        pc(PcConfig{}, keys, process, files, dos.services(), sleeper),
        viewer(pc.machine(), image) {
    viewer.StartServices();
    viewer.Start();
  }
  static DocumentImage SetUp(HandImage& b) {
    b.header().outputLevel = 2;
    b.header().title = PString<30>("Bench");
    return b.view();
  }
  void Run() {
    while (keys.KeysLeft() > 0) viewer.mainLoop().HandleKey();
  }

  HandImage bytes;
  DocumentImage image;
  ScriptedKeyboard keys;
  TestProcess process;
  HostFileSystem files;
  RecordingSleeper sleeper;
  NoProgramExecution programs;
  HostDos dos;
  PcMachine pc;
  Viewer viewer;
};

void SendToFile(benchmark::State& state) {
  NoPrinterDevice none;
  HostViewer host(none);
  // The name field holds 37 characters: a short name in the output directory.
  fs::current_path(OutputDir());
  const std::string path = "bench_output_sent.txt";
  fs::remove(path);
  for (auto _ : state) {
    host.keys.Type("tw").Type(path).Enter();
    if (fs::exists(path)) host.keys.Type("o");
    host.Run();
  }
  const auto size = static_cast<std::int64_t>(fs::file_size(path));
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(SendToFile)->Unit(benchmark::kMillisecond);

void PrintToFileDestination(benchmark::State& state) {
  const std::string path = OutputDir() + "/bench_output_printed.prn";
  fs::remove(path);
  std::uintmax_t before = 0;
  std::int64_t total = 0;
  {
    FilePrinter printer(path);
    HostViewer host(printer);
    for (auto _ : state) {
      host.keys.Type("phw").Enter().Enter().Enter();
      host.Run();
      const std::uintmax_t now = fs::file_size(path);
      total += static_cast<std::int64_t>(now - before);
      before = now;
    }
  }
  state.SetBytesProcessed(total);
  state.counters["run_bytes"] = static_cast<double>(total) / static_cast<double>(state.iterations());
  fs::remove(path);
}
BENCHMARK(PrintToFileDestination)->Unit(benchmark::kMillisecond);

}  // namespace
