/*
 * Pushes bytes into a descriptor until all are taken, a hard error comes or the time is up, and
 * reports how far it got. WriteWithin retries the signal-free write and sleeps in poll while the
 * destination is full. Except on sockets, the time limit needs SetNonBlocking first, because a
 * plain write could block.
 */
#include "platform/bounded_write.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// A write with SIGPIPE held back: a pipe whose reader has gone answers EPIPE
// instead of ending the viewer, and the pending signal is taken.
ssize_t WriteWithoutSigpipe(int fd, const void* data, std::size_t size) {
  // Sockets can refuse the signal by flag; ENOTSOCK sends everything else through the masked write
  // below.
  const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (sent >= 0 || errno != ENOTSOCK) return sent;
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  const ssize_t n = ::write(fd, data, size);
  const int saved = errno;
  sigset_t pending;
  sigpending(&pending);
  // Taken while still blocked, since restoring the mask first would deliver it.
  if (sigismember(&pending, SIGPIPE) == 1) {
    const timespec none{0, 0};
    while (sigtimedwait(&pipeSet, nullptr, &none) > 0) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return n;
}

}  // namespace

bool SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

BoundedWrite WriteWithin(int fd, std::span<const std::uint8_t> bytes, int waitMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  BoundedWrite result;
  while (result.taken < bytes.size()) {
    const ssize_t n = WriteWithoutSigpipe(fd, bytes.data() + result.taken, bytes.size() - result.taken);
    if (n > 0) {
      result.taken += static_cast<std::size_t>(n);
      continue;
    }
    // Retrying a write that takes nothing could loop forever, so it counts as a failure.
    if (n == 0) {
      result.error = EIO;
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      result.error = errno;
      break;
    }
    // Rounded up, so 0.4 ms left still polls for 1 ms; running out of time leaves error at 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) {
      result.error = errno;
      break;
    }
    // POLLERR or POLLHUP: the next write says what went wrong.
  }
  return result;
}
