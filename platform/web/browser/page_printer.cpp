/*
 * Gathers a print run in job_ through Write, and in EndJob hands it to the page twice over, as
 * HTML laid out from the stream and as the raw bytes.
 */
#include "platform/web/browser/page_printer.h"

#include "platform/dos.h"
#include "platform/web/browser/page_bridge.h"
#include "platform/web/printed_pages.h"

std::optional<std::uint8_t> PagePrinter::Status() {
  return std::uint8_t{printer_status::kNotBusy | printer_status::kSelected};
}

DeviceWrite PagePrinter::Write(std::span<const std::uint8_t> bytes, int) {
  job_.insert(job_.end(), bytes.begin(), bytes.end());
  return {static_cast<std::uint32_t>(bytes.size()), false};
}

std::optional<std::string> PagePrinter::EndJob(int) {
  // A run that sent no bytes opens no print dialog.
  if (job_.empty()) return std::string();
  page::PrintPages(PrintedPagesHtml(ReadPrinterStream(job_)), job_);
  job_.clear();
  return std::string();
}
