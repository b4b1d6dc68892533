#pragma once
// The video BIOS (int 10h) and equipment list (int 11h) of the modelled PC.
// Int10/Int11 work on registers as the ROM does: a function the adapter does
// not know leaves every register as it was. The typed VideoBios calls are
// made through them, and turn "registers untouched" into an empty answer.

#include "platform/pc/pc_state.h"
#include "platform/pc/pc_video_memory.h"
#include "platform/pc/registers.h"
#include "platform/video_bios.h"

class PcBios : public VideoBios, public EquipmentBios {
 public:
  PcBios(PcDisplayState& state, PcVideoMemory& memory) : state_(state), memory_(memory) {}

  void Int10(Registers& regs);
  void Int11(Registers& regs);

  std::uint8_t CurrentMode() override;
  std::uint8_t ActivePage() override;
  void SetMode(std::uint8_t mode) override;
  bool SetTextRows(std::uint8_t rows) override;
  std::uint8_t TextRows() override;
  void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) override;
  void SetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) override;
  CursorReading ReadCursor(std::uint8_t page) override;
  void ScrollWindow(std::uint8_t top, std::uint8_t left, std::uint8_t bottom, std::uint8_t right, int lines,
                    std::uint8_t attr) override;
  void SetBlinking(bool blink) override;
  std::optional<std::uint8_t> DisplayCombination() override;
  std::optional<EgaInformation> QueryEgaInformation() override;
  std::optional<std::uint16_t> VideoStateBufferSize() override;
  bool VideoAddressingAnswered() override;

  std::uint16_t EquipmentList() override;

 private:
  const AdapterTraits& traits() const { return TraitsOf(state_.adapter); }
  void ModeSet(Registers& regs);
  // Functions 06h and 07h: the window's rows move up or down.
  enum class ScrollWay { kUp, kDown };
  void Scroll(Registers& regs, ScrollWay way);
  void FontLoad(Registers& regs);
  void Alternate(Registers& regs);  // function 12h

  PcDisplayState& state_;
  PcVideoMemory& memory_;
};

// What a mode set writes to the CGA mode control port for a mode.
std::uint8_t ModeControlFor(std::uint8_t mode);
