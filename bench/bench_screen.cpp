// Cost of one full 80-cell row written with PutCells, on a VGA (a block of
// stores) and on a CGA (a retrace wait before every cell), and of saving and
// restoring a full screen through the window stack.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/host_file_system.h"
#include "platform/model/model_dos.h"
#include "platform/pc/pc_machine.h"
#include "screen/screen_output.h"
#include "screen/window_stack.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/test_process.h"

namespace {

// Measures row writes and whole-screen saves and restores on a PcMachine with a VGA or a CGA. Each
// run builds its own Rig, whose members are declared in the order they need one another: the
// machine takes the four before it, and the output takes the machine and the state.
// InitScreenOutput runs once they all exist, before timing; FullRow later reads the retrace flag
// from that state.
struct Rig {
  explicit Rig(AdapterModel adapter) : pc({.adapter = adapter}, keys, process, files, dos.services) { output.InitScreenOutput(); }
  ScriptedKeyboard keys;
  TestProcess process;
  HostFileSystem files;
  ModelDos dos;
  PcMachine pc;
  ScreenOutputState state;
  ScreenOutput output{pc.machine(), state};
};

void FullRow(benchmark::State& st, AdapterModel adapter) {
  Rig rig(adapter);
  const std::string row(80, 'x');
  std::uint8_t line = 1;
  for (auto _ : st) {
    rig.output.PutCells(1, line, 0x1E, row);
    // Goes from 1 to 25 and round again: 24 gives 25, 25 gives 1.
    line = static_cast<std::uint8_t>(line % 25 + 1);
    benchmark::ClobberMemory();
  }
  st.counters["retraceWait"] = rig.state.RetraceWait ? 1 : 0;
  // A rate is divided by the run's time: 1000 rows in 0.01 s show as 8 million.
  st.counters["cells/s"] = benchmark::Counter(80.0 * static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

void PutCellsFullRowNoRetraceWait(benchmark::State& st) { FullRow(st, AdapterModel::VgaColour); }
void PutCellsFullRowRetraceWait(benchmark::State& st) { FullRow(st, AdapterModel::Cga); }

void SaveRestoreFullScreen(benchmark::State& st, AdapterModel adapter) {
  Rig rig(adapter);
  WindowStackState ws;
  WindowStack windows(rig.pc.machine(), rig.output, ws);
  // Two bytes a cell, 4000 in all. SaveRect gets only a pointer, so the size must match the
  // rectangle below.
  std::vector<std::uint8_t> buffer(80 * 25 * 2);
  for (auto _ : st) {
    windows.SaveRect(1, 1, 80, 25, buffer.data());
    windows.RestoreRect(1, 1, 80, 25, buffer.data());
    benchmark::ClobberMemory();
  }
}

void SaveRestoreNoRetraceWait(benchmark::State& st) { SaveRestoreFullScreen(st, AdapterModel::VgaColour); }
void SaveRestoreRetraceWait(benchmark::State& st) { SaveRestoreFullScreen(st, AdapterModel::Cga); }

}  // namespace

BENCHMARK(PutCellsFullRowNoRetraceWait);
BENCHMARK(PutCellsFullRowRetraceWait);
BENCHMARK(SaveRestoreNoRetraceWait);
BENCHMARK(SaveRestoreRetraceWait);
