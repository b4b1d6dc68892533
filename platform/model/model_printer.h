#pragma once
// A printer for tests: records every byte sent and every job end, reports
// the status bits a test sets, and can stop taking bytes part way, take
// nothing for a while, or be slow to end its job.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/printer_device.h"

class ModelPrinter : public PrinterDevice {
 public:
  std::optional<std::uint8_t> Status() override { return status; }
  std::string StatusReason() override { return statusReason; }
  DeviceWrite Write(std::span<const std::uint8_t> bytes, int waitMs) override;
  std::optional<std::string> EndJob(int waitMs) override;
  void AbandonJob() override;

  // The bytes received so far, as text (they are CP437 bytes).
  std::string Text() const { return std::string(received.begin(), received.end()); }

  // Ready (not busy, selected) unless a test says otherwise; empty = no printer.
  std::optional<std::uint8_t> status = std::uint8_t{printer_status::kNotBusy | printer_status::kSelected};
  std::string statusReason;                  // what StatusReason answers
  std::vector<std::uint8_t> received;       // every byte taken, in order
  std::optional<std::uint32_t> acceptLimit;  // bytes it still takes before failing; empty = no limit
  std::optional<std::uint32_t> stallAfter;   // bytes it takes before it takes nothing (and does not fail)
  unsigned slowPolls = 0;                    // a slow printer: takes nothing this many writes before each it takes
  unsigned endPolls = 0;                     // EndJob answers "not yet" this many times first
  std::uint32_t writeCalls = 0;              // Write calls, one per device write
  std::uint32_t writesAfterFailure = 0;      // Write calls while the job had failed
  std::uint32_t jobsEnded = 0;               // EndJob calls that ended a job
  std::uint32_t jobsAbandoned = 0;           // AbandonJob calls
  std::vector<std::size_t> jobEnds;          // received.size() at each job end
  std::string jobEndReport;                  // what EndJob answers (a failure text), empty = fine
  std::function<void()> onAbandon;           // called as AbandonJob begins (a test looks at the screen then)

 private:
  bool failed_ = false;  // the job's write failed: nothing more is taken until it ends
  unsigned slowLeft_ = 0;  // writes still to take nothing before the next one is taken
};
