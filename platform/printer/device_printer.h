#pragma once
// LPT1 as a printer device (/dev/usb/lp0, /dev/lp0), its status from the
// kernel's printer status where the driver gives one.

#include <string>

#include "platform/printer_device.h"

class DevicePrinter : public PrinterDevice {
 public:
  explicit DevicePrinter(const std::string& path);
  ~DevicePrinter() override;
  DevicePrinter(const DevicePrinter&) = delete;
  DevicePrinter& operator=(const DevicePrinter&) = delete;

  std::optional<std::uint8_t> Status() override;
  std::string StatusReason() override { return statusReason_; }
  DeviceWrite Write(std::span<const std::uint8_t> bytes, int waitMs) override;
  std::optional<std::string> EndJob(int waitMs) override;
  void AbandonJob() override;

 private:
  bool Open();
  std::string path_;
  bool usb_ = false;      // a USB printer (/dev/usb/lp*): its status has no busy bit
  int fd_ = -1;           // the device; -1 while it does not open (switched off, unplugged)
  std::string statusReason_;  // why the last ready test failed
  std::string problem_;   // the first write failure of this job
};
