#pragma once
// LPT1 with nothing behind it: the printer BIOS sees no printer, and bytes
// sent there are not taken.

#include "platform/printer_device.h"

class NoPrinterDevice : public PrinterDevice {
 public:
  std::optional<std::uint8_t> Status() override { return std::nullopt; }
  std::string StatusReason() override { return "no printer"; }
  DeviceWrite Write(std::span<const std::uint8_t>, int) override { return {0, true}; }
  std::optional<std::string> EndJob(int) override { return std::string(); }
  void AbandonJob() override {}
};
