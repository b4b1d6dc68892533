#pragma once
// The state of the modelled PC's display hardware and video BIOS: one record,
// owned by PcMachine, shared by the BIOS, the ports, the video memory and the
// console runtime of the model.

#include <array>
#include <cstdint>

#include "platform/hardware.h"
#include "platform/pc/adapters.h"
#include "platform/visible_screen.h"

inline constexpr int kDisplayPages = 8;
inline constexpr int kScrollQueueSize = 32;
inline constexpr std::uint64_t kAllRowsWritten = ~std::uint64_t{0};

struct PcDisplayState {
  AdapterModel adapter = AdapterModel::VgaColour;  // the adapter with its monitor
  std::uint8_t mode = 3;            // current BIOS video mode
  std::uint8_t rows = 25;           // text rows of the current mode
  std::uint8_t mostRows = 50;       // the most text rows the host's screen shows, as last measured
  std::uint8_t characterHeight = 16;  // scan lines per character cell
  std::uint8_t activePage = 0;      // display page shown (always 0 in this model)
  std::array<std::uint8_t, kDisplayPages> cursorColumn{};  // 0-based, per page
  std::array<std::uint8_t, kDisplayPages> cursorRow{};     // 0-based, per page
  std::uint8_t cursorStart = 6;     // CH as set by 01h (bit 5: hidden)
  std::uint8_t cursorEnd = 7;       // CL as set by 01h
  bool blink = true;                // attribute bit 7 blinks; false: bright background
  std::uint8_t modeControl = 0x29;  // last value written to port 3D8h
  std::uint8_t biosModeControl = 0x29;  // the BIOS's own copy of it (data area 40:65h), set by a mode set
  std::uint8_t retracePhase = 0;    // advances on every status port read
  std::uint32_t statusReads = 0;    // status port reads since power-on
  std::array<std::uint8_t, kTextMemoryBytes> monoMemory{};    // B000h
  std::array<std::uint8_t, kTextMemoryBytes> colourMemory{};  // B800h
  std::array<ScrollEvent, kScrollQueueSize> scrolls{};  // scrolls not yet taken, oldest first
  std::uint8_t scrollCount = 0;     // entries used in scrolls
  // Rows of text memory (bit 0: row 1) written since a presenter last took
  // them, moved along with the scrolls queued; all at power-on.
  std::uint64_t writtenRows = kAllRowsWritten;
};

// The segment whose memory the current mode shows.
inline std::uint16_t VisibleSegment(const PcDisplayState& state) {
  return state.mode == 7 ? kMonoSegment : kColourSegment;
}
