#pragma once
// LPT1 as a file the printer stream is appended to, opened once at start.

#include <string>
#include <vector>

#include "platform/printer_device.h"

class FilePrinter : public PrinterDevice {
 public:
  explicit FilePrinter(const std::string& path);
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  std::optional<std::uint8_t> Status() override;
  std::string StatusReason() override { return statusReason_; }
  DeviceWrite Write(std::span<const std::uint8_t> bytes, int waitMs) override;
  std::optional<std::string> EndJob(int waitMs) override;
  void AbandonJob() override;

 private:
  bool Open();
  bool Flush(int waitMs);  // true once the buffer is all in the file
  std::string path_;
  int fd_ = -1;                      // the file, open for appending; -1 while it would not open
  std::vector<std::uint8_t> buffer_;  // bytes not yet in the file
  std::string statusReason_;  // why the last ready test failed
  std::string problem_;              // the first write failure of this job
};
