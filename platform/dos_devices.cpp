#include "platform/dos_devices.h"

DosResult<std::uint32_t> PrinterPort::Write(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {0, DosError::kNone};
  const std::uint32_t taken = device_.Write(bytes);
  if (taken < bytes.size()) return DosResult<std::uint32_t>::Fail(DosError::kWriteFault);
  return {taken, DosError::kNone};
}

DosError PrinterPort::Close() {
  report_ = device_.EndJob();
  return report_.empty() ? DosError::kNone : DosError::kWriteFault;
}
