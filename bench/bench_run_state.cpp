// Cost of swapping the run's state out and back: a plain copy of the whole
// record, and the copy through the host's expanded memory one 16 KB page at
// a time through physical page 0, as the swapper does it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/host_ems.h"
#include "app/run_state.h"

namespace {

void CopyOutAndBack(benchmark::State& st) {
  auto state = std::make_unique<RunState>();
  std::vector<std::uint8_t> saved(sizeof(RunState));
  for (auto _ : st) {
    std::memcpy(saved.data(), state.get(), sizeof(RunState));
    benchmark::ClobberMemory();
    std::memcpy(static_cast<void*>(state.get()), saved.data(), sizeof(RunState));
    benchmark::ClobberMemory();
  }
  st.counters["stateBytes"] = static_cast<double>(sizeof(RunState));
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * 2 * static_cast<std::int64_t>(sizeof(RunState)));
}

void ThroughExpandedMemory(benchmark::State& st) {
  auto state = std::make_unique<RunState>();
  auto* bytes = reinterpret_cast<std::uint8_t*>(state.get());
  HostEms ems(1024);
  const auto pages = static_cast<std::uint16_t>((sizeof(RunState) + ExpandedMemory::kPageBytes - 1) / ExpandedMemory::kPageBytes);
  const std::uint16_t handle = ems.Allocate(pages).value;
  for (auto _ : st) {
    for (int direction = 0; direction < 2; ++direction) {
      std::size_t at = 0;
      for (std::uint16_t page = 0; at < sizeof(RunState); ++page) {
        ems.Map(handle, page, 0);
        const std::size_t n = std::min<std::size_t>(ExpandedMemory::kPageBytes, sizeof(RunState) - at);
        if (direction == 0) {
          std::memcpy(ems.FramePage(0).data(), bytes + at, n);
        } else {
          std::memcpy(bytes + at, ems.FramePage(0).data(), n);
        }
        at += n;
      }
      benchmark::ClobberMemory();
    }
  }
  ems.Release(handle);
  st.counters["pages"] = pages;
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * 2 * static_cast<std::int64_t>(sizeof(RunState)));
}

}  // namespace

BENCHMARK(CopyOutAndBack);
BENCHMARK(ThroughExpandedMemory);
