#pragma once
// The modelled PC: display adapter, video BIOS and memory, ports, console
// runtime and heap, put together into one Machine. The keyboard, the process,
// the file system and DOS come from outside (the host, or a test's models).
// It is also the VisibleScreen that a presenter shows.

#include <memory>

#include "platform/machine.h"
#include "platform/pc/adapters.h"
#include "platform/pc/arena_heap.h"
#include "platform/pc/pc_bios.h"
#include "platform/pc/pc_console.h"
#include "platform/pc/pc_ports.h"
#include "platform/pc/pc_state.h"
#include "platform/pc/pc_video_memory.h"
#include "platform/pc/sleeper.h"
#include "platform/visible_screen.h"

struct PcConfig {
  AdapterModel adapter = AdapterModel::VgaColour;  // adapter with its monitor
  std::uint8_t initialMode = 3;  // mode at power-on; one the adapter lacks gives its own text mode
  std::uint8_t rows = 25;        // text rows at power-on (43 on EGA, 43 or 50 on VGA); others give 25
  std::uint32_t heapBytes = kHeapArenaBytes;  // size of the program's heap, at most kHeapArenaBytes
};

class PcMachine : public VisibleScreen {
 public:
  PcMachine(const PcConfig& config, KeyboardBios& keyboard, Process& process, FileSystem& files, Dos& dos);
  // Delay passes time through sleeper (tests record instead of sleeping).
  PcMachine(const PcConfig& config, KeyboardBios& keyboard, Process& process, FileSystem& files, Dos& dos, Sleeper& sleeper);
  PcMachine(const PcMachine&) = delete;
  PcMachine& operator=(const PcMachine&) = delete;

  Machine& machine() { return machine_; }

  // The parts of the model, for tests and presenters.
  PcDisplayState& display() { return *display_; }
  PcBios& bios() { return bios_; }
  PcPorts& ports() { return ports_; }
  PcVideoMemory& memory() { return memory_; }
  PcConsole& console() { return console_; }
  ArenaHeap& heap() { return heap_; }
  const AdapterTraits& adapter() const { return TraitsOf(display_->adapter); }

  // The host's screen changed size: the text mode takes these rows (when the
  // adapter has them), its console window the whole screen; no later change
  // of the rows gives more than these. The program
  // notices the new TextRows() and sets its video up again. False when
  // nothing changed (a graphics mode, the same rows, rows the adapter lacks).
  bool FitTextRows(std::uint8_t rows);

  std::uint8_t Rows() override;
  std::span<const std::uint8_t> Cells() override;
  bool InTextMode() override;
  bool Monochrome() override;
  bool BlinkEnabled() override;
  bool CursorVisible() override;
  std::uint8_t CursorColumn() override;
  std::uint8_t CursorRow() override;
  std::uint8_t CursorStartLine() override;
  std::uint8_t CursorEndLine() override;
  std::uint8_t CharacterHeight() override;
  std::optional<ScrollEvent> TakeScroll() override;
  std::uint64_t TakeWrittenRows() override;
  std::uint32_t TakeBells() override;

 private:
  PcMachine(const PcConfig& config, KeyboardBios& keyboard, Process& process, FileSystem& files, Dos& dos,
            std::unique_ptr<RealSleeper> own, Sleeper* given);
  static std::unique_ptr<PcDisplayState> PowerOn(const PcConfig& config);

  std::unique_ptr<RealSleeper> ownSleeper_;  // when no sleeper is given
  Sleeper& sleeper_;
  std::unique_ptr<PcDisplayState> display_;  // large: kept off the stack
  PcVideoMemory memory_;
  PcBios bios_;
  PcPorts ports_;
  PcConsole console_;
  ArenaHeap heap_;
  Machine machine_;
  std::uint32_t bellsTaken_ = 0;  // the console's bell count at the last TakeBells
};
