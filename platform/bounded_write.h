#pragma once
// Writes to a destination that may stop taking bytes (a FIFO, a pipe, a
// socket, a device): the descriptor is non-blocking and each call waits at
// most the time given, so that the caller can look at the keyboard between
// calls. The viewer never blocks where the reader cannot get out.

#include <cstddef>
#include <cstdint>
#include <span>

// The longest a single host wait lasts before the caller looks at the
// keyboard again: Esc is honoured within two of these.
inline constexpr int kDeviceWaitMs = 50;

struct BoundedWrite {
  std::size_t taken = 0;  // bytes the destination took
  int error = 0;          // errno of a failure (EPIPE, ECONNRESET, ENOSPC...); 0: none, maybe fewer taken in time
};

// Writes bytes to fd, waiting at most waitMs in all for the destination to
// take them. A write to a pipe or socket whose reader has gone is EPIPE,
// never SIGPIPE.
BoundedWrite WriteWithin(int fd, std::span<const std::uint8_t> bytes, int waitMs);

// Makes fd non-blocking; false when it cannot be.
bool SetNonBlocking(int fd);
