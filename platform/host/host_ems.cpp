/*
 * Maps the page storage in the constructor, hands it to the LIM base, and unmaps it on
 * destruction.
 */
#include "platform/host/host_ems.h"

#include <sys/mman.h>

#include <algorithm>

// The base starts with empty storage because the mapping does not exist until the body runs;
// UseStorage then resets the bookkeeping.
HostEms::HostEms(std::uint32_t kilobytes) : LimEms(std::span<std::uint8_t>(), kFrameSegment) {
  const std::size_t pages = std::min<std::size_t>(kilobytes / (kPageBytes / 1024), 0xFFFF);
  if (pages == 0) return;
  bytes_ = pages * kPageBytes;
  void* at = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (at == MAP_FAILED) {
    bytes_ = 0;
    return;  // no pages: every allocation answers "not enough pages"
  }
  mapping_ = at;
  UseStorage(std::span<std::uint8_t>(static_cast<std::uint8_t*>(at), bytes_));
}

HostEms::~HostEms() {
  if (mapping_ != nullptr) ::munmap(mapping_, bytes_);
}
