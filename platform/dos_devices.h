#pragma once
// The DOS devices a handle can reach by name: LPT1 (also PRN), raw, over the
// printer device behind it, and "EMMXXXX0", the expanded memory manager's
// device, which only proves the manager is there. One object each, shared by
// every handle to it.

#include <string>

#include "platform/dos_open_file.h"
#include "platform/printer_device.h"

class PrinterPort : public DosOpenFile, public std::enable_shared_from_this<PrinterPort> {
 public:
  // waitMs: the longest one write or job end waits for the destination.
  PrinterPort(PrinterDevice& device, int waitMs) : device_(device), waitMs_(waitMs) {}
  DosResult<std::uint32_t> Read(std::span<std::uint8_t>) override { return {0, DosError::kNone}; }
  // What the printer took in its wait; kNotReady when it took nothing in
  // time (try again), kWriteFault once the job has failed.
  DosResult<std::uint32_t> Write(std::span<const std::uint8_t> bytes) override;
  DosResult<std::uint32_t> Seek(std::int32_t, DosSeekFrom) override { return {0, DosError::kNone}; }
  // Ends the print job, a duplicate's close too; kNotReady while the job has
  // not ended in time (the handle stays open: close again), kWriteFault when
  // the printer reports a failure, whose text report() then gives.
  DosError Close() override;
  std::shared_ptr<DosOpenFile> Duplicate() override { return shared_from_this(); }
  bool IsDevice() const override { return true; }
  const std::string& report() const { return report_; }

 private:
  PrinterDevice& device_;
  int waitMs_;          // the longest a write or a job end waits
  std::string report_;  // the printer's text at the last job end
};

class ExpandedMemoryDevice : public DosOpenFile, public std::enable_shared_from_this<ExpandedMemoryDevice> {
 public:
  DosResult<std::uint32_t> Read(std::span<std::uint8_t>) override { return {0, DosError::kNone}; }
  DosResult<std::uint32_t> Write(std::span<const std::uint8_t>) override {
    return DosResult<std::uint32_t>::Fail(DosError::kAccessDenied);
  }
  DosResult<std::uint32_t> Seek(std::int32_t, DosSeekFrom) override { return {0, DosError::kNone}; }
  DosError Close() override { return DosError::kNone; }
  std::shared_ptr<DosOpenFile> Duplicate() override { return shared_from_this(); }
  bool IsDevice() const override { return true; }
};
