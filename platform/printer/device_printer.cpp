/*
 * Sends the printer bytes straight to a device, without a buffer of its own. Status and Write both
 * go through Open, which tries again while no descriptor is held, so a failed open in the
 * constructor is not final. EndJob hands over the first write failure and leaves the device open
 * for the next job.
 */
#include "platform/printer/device_printer.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

#include "platform/printer/printer_status.h"

DevicePrinter::DevicePrinter(const std::string& path)
    : path_(path), usb_(path.rfind("/dev/usb/", 0) == 0) {
  Open();
}

DevicePrinter::~DevicePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

bool DevicePrinter::Open() {
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  return fd_ >= 0;
}

std::optional<std::uint8_t> DevicePrinter::Status() {
  // A printer switched on after the start is found at the next ready test.
  if (!Open()) return kStatusOffline;
#ifdef LPGETSTATUS
  int port = 0;
  // A driver that refuses the request leads to the plain ready answer below.
  if (::ioctl(fd_, LPGETSTATUS, &port) == 0) {
    const auto byte = static_cast<std::uint8_t>(port);
    return usb_ ? BiosStatusFromUsbPort(byte) : BiosStatusFromPort(byte);
  }
#endif
  return kStatusReady;  // the driver tells nothing: an open device takes the bytes
}

std::uint32_t DevicePrinter::Write(std::span<const std::uint8_t> bytes) {
  if (!Open()) return 0;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so EIO stands in for it.
      if (problem_.empty()) problem_ = "Printer " + path_ + ": " + std::strerror(n < 0 ? errno : EIO);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::uint32_t>(done);
}

std::string DevicePrinter::EndJob() {
  std::string problem;
  problem.swap(problem_);
  return problem;
}
