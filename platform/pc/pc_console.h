#pragma once
// The run-time console of the modelled PC: cursor text output in a text
// attribute inside a window, written straight into screen memory at the
// BIOS cursor of page 0, as the runtime's direct video output does.

#include "platform/console_runtime.h"
#include "platform/pc/pc_bios.h"
#include "platform/pc/pc_ports.h"
#include "platform/pc/sleeper.h"

struct ConsoleState {
  std::uint8_t textAttr = 0x07;   // attribute of the next characters written
  std::uint8_t normAttr = 0x07;   // attribute at the cursor when the console started
  std::uint8_t windowLeft = 0;    // window, 0-based screen coordinates, inclusive
  std::uint8_t windowTop = 0;
  std::uint8_t windowRight = 79;
  std::uint8_t windowBottom = 24;
  bool checkSnow = false;         // writes wait for the retrace (on a snowing adapter)
  std::uint32_t bells = 0;        // BEL characters written
};

class PcConsole : public ConsoleRuntime {
 public:
  PcConsole(PcDisplayState& display, PcBios& bios, PcVideoMemory& memory, IoPorts& ports, Sleeper& sleeper);

  std::uint8_t TextAttr() const override { return state_.textAttr; }
  void SetTextAttr(std::uint8_t attr) override { state_.textAttr = attr; }
  void Window(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom) override;
  std::uint8_t WindowBottom() const override { return state_.windowBottom; }
  void GotoXY(std::uint8_t column, std::uint8_t row) override;
  std::uint8_t WhereX() override;
  std::uint8_t WhereY() override;
  void Write(std::string_view text) override;
  void WriteLine(std::string_view text) override;
  void ClrScr() override;
  void InsLine() override;
  void DelLine() override;
  void Delay(unsigned milliseconds) override;
  void TextMode(std::uint8_t mode) override;
  void SetCheckSnow(bool on) override { state_.checkSnow = on; }

  const ConsoleState& state() const { return state_; }
  // The window becomes the whole screen of the current mode.
  void ResetWindow();

 private:
  void PutChar(std::uint8_t column, std::uint8_t row, std::uint8_t ch);

  PcDisplayState& display_;
  PcBios& bios_;
  PcVideoMemory& memory_;
  IoPorts& ports_;
  Sleeper& sleeper_;
  ConsoleState state_;
};
