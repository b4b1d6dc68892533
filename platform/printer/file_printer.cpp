/*
 * Collects printer bytes in memory and appends them to a file opened once in the constructor.
 * Write empties the buffer first when new bytes would not fit, and EndJob and the destructor write
 * out the rest, so a disk error may show only in EndJob's text.
 */
#include "platform/printer/file_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printer/printer_status.h"

namespace {

// A file can take the stream in large writes; the bytes still reach it at
// the end of every print run.
constexpr std::size_t kFileBufferBytes = 64 * 1024;

}  // namespace

FilePrinter::FilePrinter(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  buffer_.reserve(kFileBufferBytes);
}

FilePrinter::~FilePrinter() {
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::uint8_t> FilePrinter::Status() { return fd_ >= 0 ? kStatusReady : kStatusOffline; }

std::uint32_t FilePrinter::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return 0;
  // A failed flush refuses the new bytes. A single write above the limit is still buffered whole
  // after the flush.
  if (buffer_.size() + bytes.size() > kFileBufferBytes && !Flush()) return 0;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return static_cast<std::uint32_t>(bytes.size());
}

bool FilePrinter::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size() && fd_ >= 0) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (problem_.empty()) problem_ = "Printer file " + path_ + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      // The unwritten rest is dropped, so it does not turn up at the start of the next job.
      buffer_.clear();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

std::string FilePrinter::EndJob() {
  Flush();
  std::string problem;
  problem.swap(problem_);
  return problem;
}
