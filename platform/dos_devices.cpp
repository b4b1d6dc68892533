#include "platform/dos_devices.h"

DosResult<std::uint32_t> PrinterPort::Write(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {0, DosError::kNone};
  const DeviceWrite wrote = device_.Write(bytes, waitMs_);
  if (wrote.failed) return DosResult<std::uint32_t>::Fail(DosError::kWriteFault);
  if (wrote.taken == 0) return DosResult<std::uint32_t>::Fail(DosError::kNotReady);
  return {wrote.taken, DosError::kNone};
}

DosError PrinterPort::Close() {
  const std::optional<std::string> report = device_.EndJob(waitMs_);
  if (!report) return DosError::kNotReady;
  report_ = *report;
  return report_.empty() ? DosError::kNone : DosError::kWriteFault;
}
