#pragma once
// The printer BIOS over the device behind LPT1: printer 0 reads that
// device's status; the machine has no second or third port.

#include "platform/dos.h"
#include "platform/printer_device.h"

class DevicePrinterBios : public PrinterBios {
 public:
  explicit DevicePrinterBios(PrinterDevice& lpt1) : lpt1_(lpt1) {}
  std::optional<std::uint8_t> Status(std::uint8_t printer) override {
    if (printer != 0) return std::nullopt;
    return lpt1_.Status();
  }
  std::string StatusReason(std::uint8_t printer) override { return printer == 0 ? lpt1_.StatusReason() : ""; }
  void Initialize(std::uint8_t printer) override {
    if (printer == 0) lpt1_.AbandonJob();
  }

 private:
  PrinterDevice& lpt1_;  // what stands behind LPT1
};
