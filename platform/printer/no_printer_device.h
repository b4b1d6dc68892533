#pragma once
// LPT1 with nothing behind it: the printer BIOS sees no printer, and bytes
// sent there are not taken.

#include "platform/printer_device.h"

class NoPrinterDevice : public PrinterDevice {
 public:
  std::optional<std::uint8_t> Status() override { return std::nullopt; }
  std::uint32_t Write(std::span<const std::uint8_t>) override { return 0; }
  std::string EndJob() override { return {}; }
};
