// In-process cost of swapping the viewer's whole region (the run's record)
// out and back in: to expanded memory and to the swap file, on the host's
// own services (the EMS the host provides, a real file in a temporary
// directory). The program in between runs nothing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/host/host_dos.h"
#include "platform/printer/no_printer_device.h"
#include "platform/model/model_dos_programs.h"
#include "programs/swapper.h"
#include "tests/support/test_process.h"
#include "app/run_state.h"

namespace {

struct SwapBench {
  explicit SwapBench(std::uint32_t emsKilobytes)
      : host(printer, programs, emsKilobytes),
        region(sizeof(RunState), host.services().memory),
        swapper(host.services(), process, region, state) {
    for (std::size_t i = 0; i < region.Bytes().size(); ++i) region.Bytes()[i] = static_cast<std::uint8_t>(i);
    directory = std::filesystem::temp_directory_path() / ("viewer-bench-swap-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
  }
  ~SwapBench() {
    swapper.ReleaseSwap();
    std::filesystem::remove_all(directory);
  }
  bool Prepare() {
    const std::string file = (directory / "vwswap1.$$$").string();
    return swapper.PrepareSwap(region.Bytes().data() + region.Bytes().size(), file);
  }

  NoPrinterDevice printer;
  ModelDosPrograms programs;  // runs nothing, answers "ran"
  HostDos host;
  TestProcess process;
  MappedSwapRegion region;
  SwapState state;
  Swapper swapper;
  std::filesystem::path directory;
};

void Run(benchmark::State& st, std::uint32_t emsKilobytes) {
  SwapBench bench(emsKilobytes);
  if (!bench.Prepare()) {
    st.SkipWithError("no swap could be prepared");
    return;
  }
  for (auto _ : st) {
    if (bench.swapper.RunSwappedOut("/bin/true", "") != 0) {
      st.SkipWithError("the swap failed");
      break;
    }
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * 2 * static_cast<std::int64_t>(sizeof(RunState)));
  st.counters["region_bytes"] = static_cast<double>(sizeof(RunState));
}

// Swap-out and swap-in, once each per iteration.
void BM_SwapOutAndInEms(benchmark::State& st) { Run(st, 1024); }
void BM_SwapOutAndInFile(benchmark::State& st) { Run(st, 0); }

// The whole cycle of one launch: prepare (EMS pages, or the file made),
// out, in, release (pages given back, or the file deleted).
void Cycle(benchmark::State& st, std::uint32_t emsKilobytes) {
  SwapBench bench(emsKilobytes);
  for (auto _ : st) {
    if (!bench.Prepare() || bench.swapper.RunSwappedOut("/bin/true", "") != 0) {
      st.SkipWithError("the swap failed");
      break;
    }
    bench.swapper.ReleaseSwap();
  }
}
void BM_LaunchCycleEms(benchmark::State& st) { Cycle(st, 1024); }
void BM_LaunchCycleFile(benchmark::State& st) { Cycle(st, 0); }

}  // namespace

BENCHMARK(BM_SwapOutAndInEms);
BENCHMARK(BM_SwapOutAndInFile);
BENCHMARK(BM_LaunchCycleEms);
BENCHMARK(BM_LaunchCycleFile);
