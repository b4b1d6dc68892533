/*
 * Turns the text of VIEWER_EMS into a size and builds the host's DOS services, without expanded
 * memory when the size is less than one page.
 */
#include "platform/host/host_dos.h"

#include <charconv>

EmsSetting ReadEmsSetting(const std::optional<std::string>& value) {
  EmsSetting setting;
  if (!value || value->empty()) return setting;
  std::uint32_t kilobytes = 0;
  const char* end = value->data() + value->size();
  const auto [at, problem] = std::from_chars(value->data(), end, kilobytes);
  // Parsing must reach the end: "512K" yields 512 but stops at the K and is refused. The returned
  // setting then still has the default size beside its error.
  if (problem != std::errc() || at != end || kilobytes > kMaxEmsKilobytes) {
    setting.error = "VIEWER_EMS must be a number of kilobytes from 0 to " + std::to_string(kMaxEmsKilobytes);
    return setting;
  }
  setting.kilobytes = kilobytes;
  return setting;
}

namespace {
std::unique_ptr<HostEms> MakeEms(std::uint32_t kilobytes) {
  if (kilobytes < ExpandedMemory::kPageBytes / 1024) return nullptr;
  return std::make_unique<HostEms>(kilobytes);
}
}  // namespace

// ems_ is declared first, so it is already made when files_ needs to know whether expanded memory
// exists.
HostDos::HostDos(PrinterDevice& lpt1, DosPrograms& programs, std::uint32_t emsKilobytes)
    : ems_(MakeEms(emsKilobytes)),
      files_(lpt1, ems_ != nullptr),
      printer_(lpt1),
      services_{files_, disks_, programs, printer_, ems_.get(), memory_} {}
