#pragma once
// What stands behind the DOS device LPT1 on the host: a printer device, a
// network printer, a spooler command or a file. DOS's LPT1 handle writes
// through it raw, and the printer BIOS status reads its state.
//
// No call waits long: a write or a job end that the destination does not
// take within its wait answers "not yet", and the caller looks at the
// keyboard before it tries again.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct DeviceWrite {
  std::uint32_t taken = 0;  // bytes the destination took
  bool failed = false;      // the job has failed (the reason comes at its end); nothing more is taken
};

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // The status byte as the printer BIOS reports it (printer_status bits in
  // platform/dos.h); empty when there is no printer at all.
  virtual std::optional<std::uint8_t> Status() = 0;
  // Why the last Status did not read as ready, in words ("connection to
  // 127.0.0.1:9100 refused"); empty when there is nothing to say.
  virtual std::string StatusReason() { return {}; }
  // Sends bytes unchanged, waiting at most waitMs for the destination to
  // take them: fewer taken in that time is not a failure.
  virtual DeviceWrite Write(std::span<const std::uint8_t> bytes, int waitMs) = 0;
  // Ends one print run (the LPT1 handle closed or flushed): a spooler
  // command ends its job here. Empty while the job has not ended within
  // waitMs (ask again); else the text for the reader when the destination
  // reported a failure, or an empty text.
  virtual std::optional<std::string> EndJob(int waitMs) = 0;
  // Ends the job at once, whatever it is doing (the reader stopped the
  // print): a command is stopped, a connection dropped, buffered bytes lost.
  virtual void AbandonJob() = 0;
};
