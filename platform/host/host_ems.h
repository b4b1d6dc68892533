#pragma once
// Expanded memory on the host, as on a PC: the pages lie outside the
// program's memory (in a memory file of their own), and only the 64 KB page
// frame, four 16 KB windows, is mapped into it; a window shows the page last
// mapped to it. Pages take memory only once written, and give it back when
// their handle is released, so that a region saved to expanded memory
// really leaves the viewer's resident memory. Where the host has no memory
// files, the pages lie in a mapping of their own instead.

#include <array>

#include "platform/lim_ems.h"

class HostEms : public LimEms {
 public:
  static constexpr std::uint16_t kFrameSegment = 0xD000;
  explicit HostEms(std::uint32_t kilobytes);  // rounded down to whole pages
  ~HostEms() override;
  HostEms(const HostEms&) = delete;
  HostEms& operator=(const HostEms&) = delete;

  // Whether the pages lie outside the program's memory (a memory file).
  bool PagesOutside() const { return file_ >= 0; }

 protected:
  std::span<std::uint8_t> PageBytes(std::uint8_t physicalPage, std::uint16_t page) override;
  void PageFreed(std::uint16_t page) override;

 private:
  int file_ = -1;                  // the memory file holding the pages, -1 without one
  std::uint8_t* frame_ = nullptr;  // the page frame: kPhysicalPages windows
  std::array<std::int32_t, kPhysicalPages> shown_{};  // page mapped in each window, -1 none
  void* mapping_ = nullptr;        // without a memory file: every page
  std::size_t bytes_ = 0;          // size of the pages
};
