#pragma once
// LPT1 in a page: always ready; it collects the bytes of one print run and,
// at the end of the run, the page lays them out as paper (printed_pages.h),
// opens the print dialog and offers the raw stream as a download.

#include <vector>

#include "platform/printer_device.h"

class PagePrinter : public PrinterDevice {
 public:
  std::optional<std::uint8_t> Status() override;
  DeviceWrite Write(std::span<const std::uint8_t> bytes, int waitMs) override;
  std::optional<std::string> EndJob(int waitMs) override;
  // A stopped print shows nothing: what was collected is dropped.
  void AbandonJob() override { job_.clear(); }

 private:
  std::vector<std::uint8_t> job_;  // the bytes of the run so far
};
