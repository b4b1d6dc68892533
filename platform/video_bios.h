#pragma once
// The video BIOS (interrupt 10h) as typed calls. A probe that the adapter
// does not answer comes back as an empty optional.

#include <cstdint>
#include <optional>

// What function 03h reports for a display page: position 0-based, shape raw.
struct CursorReading {
  std::uint8_t column = 0;     // DL: 0-based column
  std::uint8_t row = 0;        // DH: 0-based row
  std::uint8_t startLine = 0;  // CH as the BIOS keeps it (bit 5 set: hidden)
  std::uint8_t endLine = 0;    // CL as the BIOS keeps it
};

// Function 12h, BL = 10h: what an EGA (or later) reports about itself.
struct EgaInformation {
  std::uint8_t colourMode = 0;  // BH: 0 colour mode in effect, 1 monochrome
  std::uint8_t memory = 0;      // BL: 0..3, 64K steps
  std::uint16_t switches = 0;   // CX: feature bits (CH) and switch settings (CL)
};

class VideoBios {
 public:
  virtual ~VideoBios() = default;

  // 0Fh: current mode (AL) and active display page (BH).
  virtual std::uint8_t CurrentMode() = 0;
  virtual std::uint8_t ActivePage() = 0;
  // 00h: set a video mode; text modes clear the screen in light grey on black.
  virtual void SetMode(std::uint8_t mode) = 0;
  // 11h sub-functions that load the 8x8 or 8x14 font: 43 or 50 rows on EGA/VGA.
  // Gives false when the adapter cannot show that many rows.
  virtual bool SetTextRows(std::uint8_t rows) = 0;
  // The rows of the current text mode (BIOS data area 40:84h plus one).
  virtual std::uint8_t TextRows() = 0;
  // 01h: cursor shape; CX = 2000h hides the cursor.
  virtual void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) = 0;
  // 02h and 03h: cursor position (0-based) of a display page.
  virtual void SetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) = 0;
  virtual CursorReading ReadCursor(std::uint8_t page) = 0;
  // 06h / 07h: scroll rows top..bottom (0-based, inclusive) of columns
  // left..right up (lines > 0) or down (lines < 0), filling with blanks in attr.
  virtual void ScrollWindow(std::uint8_t top, std::uint8_t left, std::uint8_t bottom,
                            std::uint8_t right, int lines, std::uint8_t attr) = 0;
  // 1003h: attribute bit 7 blinks (true) or selects bright backgrounds (false).
  // Adapters before the EGA ignore it.
  virtual void SetBlinking(bool blink) = 0;

  // 1A00h: the active display code in BL, when AL comes back as 1Ah.
  virtual std::optional<std::uint8_t> DisplayCombination() = 0;
  // 12h, BL = 10h: answered when BX no longer reads 0010h.
  virtual std::optional<EgaInformation> QueryEgaInformation() = 0;
  // 1C00h, CX = 0007h: the state buffer size, answered when AL comes back 1Ch.
  virtual std::optional<std::uint16_t> VideoStateBufferSize() = 0;
  // 1200h, BL = 32h: video addressing control, answered when AL comes back 12h.
  virtual bool VideoAddressingAnswered() = 0;
};

// Interrupt 11h.
class EquipmentBios {
 public:
  virtual ~EquipmentBios() = default;
  virtual std::uint16_t EquipmentList() = 0;
};
