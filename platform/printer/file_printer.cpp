#include "platform/printer/file_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/bounded_write.h"
#include "platform/printer/printer_status.h"

namespace {

// A file can take the stream in large writes; the bytes still reach it at
// the end of every print run.
constexpr std::size_t kFileBufferBytes = 64 * 1024;

}  // namespace

FilePrinter::FilePrinter(const std::string& path) : path_(path) {
  Open();
  buffer_.reserve(kFileBufferBytes);
}

FilePrinter::~FilePrinter() {
  if (fd_ >= 0) {
    WriteWithin(fd_, buffer_, 0);  // what a FIFO does not take now is lost with the viewer
    ::close(fd_);
  }
}

bool FilePrinter::Open() {
  // Non-blocking: a FIFO with no reader fails at once instead of holding
  // the viewer at its start, and is tried again at the next ready test.
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    statusReason_ = fd_ >= 0 ? "" : path_ + ": " + (errno == ENXIO ? "nothing reads it" : std::strerror(errno));
  }
  return fd_ >= 0;
}

std::optional<std::uint8_t> FilePrinter::Status() { return Open() ? kStatusReady : kStatusOffline; }

DeviceWrite FilePrinter::Write(std::span<const std::uint8_t> bytes, int waitMs) {
  if (!problem_.empty()) return {0, true};
  if (!Open()) {
    problem_ = statusReason_;
    return {0, true};
  }
  if (buffer_.size() + bytes.size() > kFileBufferBytes && !Flush(waitMs)) return {0, !problem_.empty()};
  if (buffer_.size() + bytes.size() > kFileBufferBytes) {
    // More than the buffer holds at once: straight to the file.
    const BoundedWrite wrote = WriteWithin(fd_, bytes, waitMs);
    if (wrote.error != 0) problem_ = "Printer file " + path_ + ": " + std::strerror(wrote.error);
    return {static_cast<std::uint32_t>(wrote.taken), wrote.error != 0};
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return {static_cast<std::uint32_t>(bytes.size()), false};
}

bool FilePrinter::Flush(int waitMs) {
  if (buffer_.empty()) return true;
  const BoundedWrite wrote = WriteWithin(fd_, buffer_, waitMs);
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(wrote.taken));
  if (wrote.error != 0) {
    problem_ = "Printer file " + path_ + ": " + std::strerror(wrote.error);
    buffer_.clear();
  }
  return buffer_.empty();
}

std::optional<std::string> FilePrinter::EndJob(int waitMs) {
  if (fd_ >= 0 && problem_.empty() && !Flush(waitMs) && problem_.empty()) return std::nullopt;
  std::string problem;
  problem.swap(problem_);
  return problem;
}

void FilePrinter::AbandonJob() {
  buffer_.clear();
  problem_.clear();
}
