#pragma once
// What stands behind the DOS device LPT1 on the host: a printer device, a
// network printer, a spooler command or a file. DOS's LPT1 handle writes
// through it raw, and the printer BIOS status reads its state.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // The status byte as the printer BIOS reports it (printer_status bits in
  // platform/dos.h); empty when there is no printer at all.
  virtual std::optional<std::uint8_t> Status() = 0;
  // Sends bytes unchanged; the count taken, fewer on a failure.
  virtual std::uint32_t Write(std::span<const std::uint8_t> bytes) = 0;
  // The end of one print run (the LPT1 handle closed or flushed): a spooler
  // command ends its job here. Text for the reader when the destination
  // reported a failure, else empty.
  virtual std::string EndJob() = 0;
};
