#pragma once
// The display adapters the PC model can carry, and how each one answers the
// BIOS probes, which text modes and row counts it offers and where its text
// memory lives. One row of data per adapter; the BIOS model reads it.

#include <cstdint>
#include <optional>

enum class AdapterModel : std::uint8_t {
  Mda,
  Cga,
  EgaMono,    // EGA with a monochrome monitor
  EgaColour,  // EGA with a colour monitor
  McgaMono,
  McgaColour,
  VgaMono,
  VgaColour,
};

inline constexpr int kAdapterModelCount = 8;

struct AdapterTraits {
  AdapterModel model;                           // the row's adapter
  const char* name;                             // for test output and diagnostics
  std::optional<std::uint8_t> displayCode;      // 1A00h: active display code in BL; empty: no answer
  bool answersEgaInformation;                   // 12h/BL=10h (BH follows the mode in effect)
  std::uint16_t egaSwitches;                    // 12h/BL=10h: CX (feature bits, switch settings)
  bool answersStateBufferSize;                  // 1C00h
  bool answersVideoAddressing;                  // 1200h/BL=32h
  bool answersBlinkToggle;                      // 1003h
  bool blinkThroughModePort;                    // port 3D8h bit 5 switches blinking (CGA)
  bool snows;                                   // direct writes outside the retrace show snow
  std::uint8_t equipmentVideoBits;              // int 11h bits 4-5: 3 mono 80x25, 2 colour 80x25
  std::uint16_t textModes;                      // bit n set: text mode n can be set (0..7)
  std::uint32_t graphicsModes;                  // bit n set: graphics mode n can be set (4..13h)
  std::uint8_t rowChoices[3];                   // text rows it can show; 0 ends the list
  std::uint8_t characterHeight25;               // scan lines per cell at 25 rows
  std::uint8_t defaultTextMode;                 // the text mode it starts in
};

const AdapterTraits& TraitsOf(AdapterModel model);

// Whether the adapter can show the text mode / graphics mode / row count.
bool SupportsTextMode(const AdapterTraits& traits, std::uint8_t mode);
bool SupportsGraphicsMode(const AdapterTraits& traits, std::uint8_t mode);
bool SupportsRows(const AdapterTraits& traits, std::uint8_t rows);
bool IsTextMode(std::uint8_t mode);  // 0..3 and 7
// Modes 7 and 0Fh drive the monochrome monitor (CRT controller at 3B4h).
bool IsMonochromeMode(std::uint8_t mode);
// Scan lines per character cell at the given row count (8x8 font above 25 rows).
std::uint8_t CharacterHeightFor(const AdapterTraits& traits, std::uint8_t rows);
