#include "platform/printer/device_printer.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

#include "platform/dos.h"
#include "platform/bounded_write.h"
#include "platform/printer/printer_status.h"

DevicePrinter::DevicePrinter(const std::string& path)
    : path_(path), usb_(path.rfind("/dev/usb/", 0) == 0) {
  Open();
}

DevicePrinter::~DevicePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

bool DevicePrinter::Open() {
  // Non-blocking: neither the open of a FIFO without a reader nor a write to
  // a printer that stopped taking bytes may hold the viewer.
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    statusReason_ = fd_ >= 0 ? "" : path_ + ": " + (errno == ENXIO ? "nothing reads it" : std::strerror(errno));
  }
  return fd_ >= 0;
}

std::optional<std::uint8_t> DevicePrinter::Status() {
  // A printer switched on after the start is found at the next ready test.
  if (!Open()) return kStatusOffline;
#ifdef LPGETSTATUS
  int port = 0;
  if (::ioctl(fd_, LPGETSTATUS, &port) == 0) {
    const auto byte = static_cast<std::uint8_t>(port);
    const std::uint8_t status = usb_ ? BiosStatusFromUsbPort(byte) : BiosStatusFromPort(byte);
    statusReason_ = (status & printer_status::kPaperOut) != 0  ? path_ + ": out of paper"
                    : (status & printer_status::kSelected) == 0 ? path_ + ": off line"
                    : (status & printer_status::kIoError) != 0  ? path_ + ": printer error"
                                                                : "";
    return status;
  }
#endif
  return kStatusReady;  // the driver tells nothing: an open device takes the bytes
}

DeviceWrite DevicePrinter::Write(std::span<const std::uint8_t> bytes, int waitMs) {
  if (!problem_.empty()) return {0, true};
  if (!Open()) {
    problem_ = statusReason_;
    return {0, true};
  }
  const BoundedWrite wrote = WriteWithin(fd_, bytes, waitMs);
  if (wrote.error != 0) problem_ = "Printer " + path_ + ": " + std::strerror(wrote.error);
  return {static_cast<std::uint32_t>(wrote.taken), wrote.error != 0};
}

std::optional<std::string> DevicePrinter::EndJob(int) {
  std::string problem;
  problem.swap(problem_);
  return problem;
}

void DevicePrinter::AbandonJob() { problem_.clear(); }
