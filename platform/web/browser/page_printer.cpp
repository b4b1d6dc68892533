#include "platform/web/browser/page_printer.h"

#include "platform/dos.h"
#include "platform/web/browser/page_bridge.h"
#include "platform/web/printed_pages.h"

std::optional<std::uint8_t> PagePrinter::Status() {
  return std::uint8_t{printer_status::kNotBusy | printer_status::kSelected};
}

std::uint32_t PagePrinter::Write(std::span<const std::uint8_t> bytes) {
  job_.insert(job_.end(), bytes.begin(), bytes.end());
  return static_cast<std::uint32_t>(bytes.size());
}

std::string PagePrinter::EndJob() {
  if (job_.empty()) return {};
  page::PrintPages(PrintedPagesHtml(ReadPrinterStream(job_)), job_);
  job_.clear();
  return {};
}
