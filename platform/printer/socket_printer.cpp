#include "platform/printer/socket_printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/bounded_write.h"
#include "platform/printer/host_address.h"
#include "platform/printer/printer_status.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSendQueueBytes = 64 * 1024;

// "127.0.0.1:9100", "[::1]:9100": the address as the reader would write it.
std::string AddressText(const HostAddress& a) {
  char text[INET6_ADDRSTRLEN] = "?";
  if (a.address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a.address);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(v4->sin_port));
  }
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a.address);
  ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
  return "[" + std::string(text) + "]:" + std::to_string(ntohs(v6->sin6_port));
}

// Connects within the time given; -1 when the address does not answer, and
// why in reason. The socket stays non-blocking: every send is bounded.
int ConnectWithin(const HostAddress& address, int timeoutMs, std::string& reason) {
  const int fd = ::socket(address.address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    reason = std::string("no socket: ") + std::strerror(errno);
    return -1;
  }
  // A printer takes its bytes slowly: a queue of about a printer's own
  // buffer keeps the banner up while it prints, and little is lost to Esc.
  const int queue = kSendQueueBytes;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &queue, sizeof queue);
  int error = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int ready = -1;
      while ((ready = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
      }
      if (ready == 1) {
        socklen_t length = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      } else {
        error = ETIMEDOUT;
      }
    }
  }
  if (error != 0) {
    ::close(fd);
    const std::string where = AddressText(address);
    reason = error == ECONNREFUSED ? "connection to " + where + " refused"
             : error == ETIMEDOUT  ? "no answer from " + where
                                   : "connection to " + where + ": " + std::strerror(error);
    return -1;
  }
  return fd;
}

}  // namespace

SocketPrinter::SocketPrinter(std::string host, std::uint16_t port, int connectTimeoutMs)
    : host_(std::move(host)), port_(port), timeoutMs_(connectTimeoutMs) {}

SocketPrinter::~SocketPrinter() { Disconnect(); }

bool SocketPrinter::Connect() {
  if (fd_ >= 0) return true;
  // The whole test, name lookup and every address, within the one time.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  const std::vector<HostAddress> addresses = ResolveHost(host_, port_, timeoutMs_);
  if (addresses.empty()) {
    statusReason_ = "no address known for " + host_;
    return false;
  }
  for (const HostAddress& a : addresses) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    fd_ = ConnectWithin(a, static_cast<int>(left), statusReason_);
    if (fd_ >= 0) {
      statusReason_.clear();
      break;
    }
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

DeviceWrite SocketPrinter::Write(std::span<const std::uint8_t> bytes, int waitMs) {
  // One job is one connection: once it has failed, nothing more goes out
  // (a new connection would carry the rest of the stream without its start).
  if (!problem_.empty()) return {0, true};
  if (fd_ < 0 && (sentThisJob_ || !Connect())) {
    problem_ = "Printer " + host_ + ": " + (sentThisJob_ ? "the connection was closed" : statusReason_);
    return {0, true};
  }
  const BoundedWrite wrote = WriteWithin(fd_, bytes, waitMs);
  if (wrote.taken > 0) sentThisJob_ = true;
  if (wrote.error != 0) {
    problem_ = "Printer " + host_ + ": " + std::strerror(wrote.error);
    Disconnect();
  }
  return {static_cast<std::uint32_t>(wrote.taken), wrote.error != 0};
}

std::optional<std::string> SocketPrinter::EndJob(int) {
  Disconnect();
  sentThisJob_ = false;
  std::string problem;
  problem.swap(problem_);
  return problem;
}

void SocketPrinter::AbandonJob() {
  if (fd_ >= 0) {
    // Dropped at once, unsent bytes and all.
    const linger now{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(fd_);
    fd_ = -1;
  }
  sentThisJob_ = false;
  problem_.clear();
}
