/*
 * Builds the modelled PC around one display record and reads that record back for a presenter. The
 * video memory, BIOS, ports and console all refer to the same record, so what a program does
 * through the machine shows in the getters at once. The Take calls differ from the getters: each
 * hands over what has gathered since the last one and uses it up.
 */
#include "platform/pc/pc_machine.h"

PcMachine::PcMachine(const PcConfig& config, KeyboardBios& keyboard, Process& process, FileSystem& files, Dos& dos)
    : PcMachine(config, keyboard, process, files, dos, std::make_unique<RealSleeper>(), nullptr) {}

PcMachine::PcMachine(const PcConfig& config, KeyboardBios& keyboard, Process& process, FileSystem& files, Dos& dos,
                     Sleeper& sleeper)
    : PcMachine(config, keyboard, process, files, dos, nullptr, &sleeper) {}

// Exactly one of own and given is non-null. Members are built in declaration order, so display_
// must stay declared ahead of the parts that refer to it.
PcMachine::PcMachine(const PcConfig& config, KeyboardBios& keyboard, Process& process, FileSystem& files, Dos& dos,
                     std::unique_ptr<RealSleeper> own, Sleeper* given)
    : ownSleeper_(std::move(own)),
      sleeper_(given != nullptr ? *given : *ownSleeper_),
      display_(PowerOn(config)),
      memory_(*display_),
      bios_(*display_, memory_),
      ports_(*display_),
      console_(*display_, bios_, memory_, ports_, sleeper_),
      heap_(config.heapBytes),
      machine_{bios_, bios_, memory_, ports_, keyboard, console_, heap_, process, files, dos} {}

// Runs before memory_ and bios_ exist, hence the temporary pair on the same record.
std::unique_ptr<PcDisplayState> PcMachine::PowerOn(const PcConfig& config) {
  auto state = std::make_unique<PcDisplayState>();
  state->adapter = config.adapter;
  const AdapterTraits& traits = TraitsOf(config.adapter);
  PcVideoMemory memory(*state);
  PcBios bios(*state, memory);
  state->mode = traits.defaultTextMode;  // the power-on mode set below must find a mode
  const bool known = SupportsTextMode(traits, config.initialMode) || SupportsGraphicsMode(traits, config.initialMode);
  bios.SetMode(known ? config.initialMode : traits.defaultTextMode);
  if (config.rows != 25) bios.SetTextRows(config.rows);
  state->scrollCount = 0;
  return state;
}

bool PcMachine::FitTextRows(std::uint8_t rows) {
  // Set ahead of every return, so the cap holds even when the answer is false. SetTextRows cuts to
  // it: with an old cap of 25, a request for 50 would end at 25.
  display_->mostRows = rows;
  if (!IsTextMode(display_->mode) || rows == display_->rows) return false;
  if (!bios_.SetTextRows(rows)) return false;
  console_.ResetWindow();
  return true;
}

std::uint8_t PcMachine::Rows() { return display_->rows; }

std::span<const std::uint8_t> PcMachine::Cells() {
  // Untracked, because Segment would mark every row as written on each look.
  return memory_.Untracked(VisibleSegment(*display_)).first(static_cast<std::size_t>(display_->rows) * kRowBytes);
}

bool PcMachine::InTextMode() { return IsTextMode(display_->mode); }

bool PcMachine::Monochrome() { return display_->mode == 7; }

bool PcMachine::BlinkEnabled() { return display_->blink; }

bool PcMachine::CursorVisible() {
  // Bit 5 of the start line hides it; a start line below the cell shows nothing.
  return (display_->cursorStart & 0x20) == 0 && (display_->cursorStart & 0x1F) < display_->characterHeight;
}

std::uint8_t PcMachine::CursorColumn() { return static_cast<std::uint8_t>(display_->cursorColumn[0] + 1); }

std::uint8_t PcMachine::CursorRow() { return static_cast<std::uint8_t>(display_->cursorRow[0] + 1); }

std::uint8_t PcMachine::CursorStartLine() { return display_->cursorStart & 0x1F; }

std::uint8_t PcMachine::CursorEndLine() { return display_->cursorEnd & 0x1F; }

std::uint8_t PcMachine::CharacterHeight() { return display_->characterHeight; }

std::optional<ScrollEvent> PcMachine::TakeScroll() { return memory_.TakeScroll(); }

// The marks have already moved with the queued scrolls, so they fit the screen only once those are
// taken and applied.
std::uint64_t PcMachine::TakeWrittenRows() { return memory_.TakeWrittenRows(); }

std::uint32_t PcMachine::TakeBells() {
  const std::uint32_t total = console_.state().bells;
  // A running total of 5 with 3 taken gives 2.
  const std::uint32_t fresh = total - bellsTaken_;
  bellsTaken_ = total;
  return fresh;
}
