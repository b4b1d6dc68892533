/*
 * Provides expanded memory whose pages live in an anonymous memory file, with one window of
 * address space for each physical page. Mapping a page points its window at that part of the file,
 * so nothing is copied. If this cannot be set up, one flat mapping goes to the base class, which
 * then serves the pages itself; file_ being negative marks that case.
 */
#include "platform/host/host_ems.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr std::size_t kFrameBytes = LimEms::kPhysicalPages * ExpandedMemory::kPageBytes;

}  // namespace

HostEms::HostEms(std::uint32_t kilobytes) : LimEms(std::span<std::uint8_t>(), kFrameSegment) {
  shown_.fill(-1);
  // A partial page is dropped and the count must fit 16 bits: with 16K pages, 1030 kilobytes give
  // 64.
  const std::size_t pages = std::min<std::size_t>(kilobytes / (kPageBytes / 1024), 0xFFFF);
  if (pages == 0) return;
  bytes_ = pages * kPageBytes;
  file_ = ::memfd_create("viewer-ems", MFD_CLOEXEC);
  if (file_ >= 0 && ::ftruncate(file_, static_cast<off_t>(bytes_)) == 0) {
    // Only reserves addresses, so the later MAP_FIXED calls replace nothing but this range; an
    // unmapped window faults when touched.
    void* frame = ::mmap(nullptr, kFrameBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (frame != MAP_FAILED) {
      frame_ = static_cast<std::uint8_t*>(frame);
      UsePages(pages);
      return;
    }
  }
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  void* at = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (at == MAP_FAILED) {
    bytes_ = 0;
    return;  // no pages: every allocation answers "not enough pages"
  }
  mapping_ = at;
  UseStorage(std::span<std::uint8_t>(static_cast<std::uint8_t*>(at), bytes_));
}

HostEms::~HostEms() {
  // Also removes the file pages mapped over the reserved range.
  if (frame_ != nullptr) ::munmap(frame_, kFrameBytes);
  if (file_ >= 0) ::close(file_);
  if (mapping_ != nullptr) ::munmap(mapping_, bytes_);
}

std::span<std::uint8_t> HostEms::PageBytes(std::uint8_t physicalPage, std::uint16_t page) {
  if (file_ < 0) return LimEms::PageBytes(physicalPage, page);
  std::uint8_t* window = frame_ + static_cast<std::size_t>(physicalPage) * kPageBytes;
  if (shown_[physicalPage] != page) {
    // The window now shows that page of the file, in place of the one before.
    void* at = ::mmap(window, kPageBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, file_,
                      static_cast<off_t>(page) * static_cast<off_t>(kPageBytes));
    if (at == MAP_FAILED) {
      // Forgetting the page makes the next call map again instead of trusting this window.
      shown_[physicalPage] = -1;
      return {};
    }
    shown_[physicalPage] = page;
  }
  return {window, kPageBytes};
}

void HostEms::PageFreed(std::uint16_t page) {
  if (file_ < 0) return;
  // Its memory goes back to the host; a window still on it shows zeros.
  ::fallocate(file_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(page) * static_cast<off_t>(kPageBytes),
              kPageBytes);
}
