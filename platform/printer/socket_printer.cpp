/*
 * Sends the printer bytes over a TCP connection that lasts at most one job. Status and Write both
 * call Connect, so a ready test can leave a connection that the first Write then uses. EndJob
 * closes it and hands over the first failure. sentThisJob_ tells Status whether the connection
 * already carries part of a job.
 */
#include "platform/printer/socket_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printer/host_address.h"
#include "platform/printer/printer_status.h"

namespace {

// Connects within the time given; -1 when no address answers.
int ConnectWithin(const HostAddress& address, int timeoutMs) {
  // Opened non-blocking so that connect returns at once and poll can limit the wait.
  const int fd = ::socket(address.address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length);
  if (result < 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    // On a timeout result stays -1 and the socket is closed below.
    if (::poll(&p, 1, timeoutMs) == 1) {
      // A socket also turns writable when the connection fails; SO_ERROR tells the two apart.
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      result = error == 0 ? 0 : -1;
    }
  }
  if (result != 0) {
    ::close(fd);
    return -1;
  }
  // Writes block again: the stream goes at the printer's pace.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

SocketPrinter::SocketPrinter(std::string host, std::uint16_t port, int connectTimeoutMs)
    : host_(std::move(host)), port_(port), timeoutMs_(connectTimeoutMs) {}

SocketPrinter::~SocketPrinter() { Disconnect(); }

bool SocketPrinter::Connect() {
  if (fd_ >= 0) return true;
  // The time limit holds for each address, so a host with three silent ones can take three times
  // as long.
  for (const HostAddress& a : ResolveHost(host_, port_)) {
    fd_ = ConnectWithin(a, timeoutMs_);
    if (fd_ >= 0) break;
  }
  return fd_ >= 0;
}

void SocketPrinter::Disconnect() {
  if (fd_ < 0) return;
  ::shutdown(fd_, SHUT_WR);
  ::close(fd_);
  fd_ = -1;
}

std::optional<std::uint8_t> SocketPrinter::Status() {
  // A connection left from a ready test that no print followed may have
  // been dropped by the printer meanwhile: test with a fresh one.
  if (!sentThisJob_) Disconnect();
  return Connect() ? kStatusReady : kStatusOffline;
}

std::uint32_t SocketPrinter::Write(std::span<const std::uint8_t> bytes) {
  if (!Connect()) {
    if (problem_.empty()) problem_ = "Printer " + host_ + " does not answer";
    return 0;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL makes a closed connection come back as EPIPE instead of raising SIGPIPE.
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (problem_.empty()) problem_ = "Printer " + host_ + ": " + std::strerror(n < 0 ? errno : EPIPE);
      Disconnect();
      break;
    }
    done += static_cast<std::size_t>(n);
    // From here until EndJob, Status keeps an open connection, as a fresh one would split the job.
    sentThisJob_ = true;
  }
  return static_cast<std::uint32_t>(done);
}

std::string SocketPrinter::EndJob() {
  Disconnect();
  sentThisJob_ = false;
  std::string problem;
  problem.swap(problem_);
  return problem;
}
