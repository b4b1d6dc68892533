#pragma once
// A printer for tests: records every byte sent and every job end, reports
// the status bits a test sets, and can stop taking bytes part way.

#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/printer_device.h"

class ModelPrinter : public PrinterDevice {
 public:
  std::optional<std::uint8_t> Status() override { return status; }
  std::uint32_t Write(std::span<const std::uint8_t> bytes) override;
  std::string EndJob() override;

  // The bytes received so far, as text (they are CP437 bytes).
  std::string Text() const { return std::string(received.begin(), received.end()); }

  // Ready (not busy, selected) unless a test says otherwise; empty = no printer.
  std::optional<std::uint8_t> status = std::uint8_t{printer_status::kNotBusy | printer_status::kSelected};
  std::vector<std::uint8_t> received;       // every byte taken, in order
  std::optional<std::uint32_t> acceptLimit;  // bytes it still takes before failing; empty = no limit
  std::uint32_t writeCalls = 0;              // Write calls, one per device write
  std::uint32_t jobsEnded = 0;               // EndJob calls
  std::vector<std::size_t> jobEnds;          // received.size() at each job end
  std::string jobEndReport;                  // what EndJob answers (a failure text), empty = fine
};
