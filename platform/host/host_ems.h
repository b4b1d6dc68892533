#pragma once
// Expanded memory on the host: the LIM bookkeeping over pages in an
// anonymous memory mapping of their own, apart from the viewer's memory.
// Pages take real memory only once written.

#include "platform/lim_ems.h"

class HostEms : public LimEms {
 public:
  static constexpr std::uint16_t kFrameSegment = 0xD000;
  explicit HostEms(std::uint32_t kilobytes);  // rounded down to whole pages
  ~HostEms() override;
  HostEms(const HostEms&) = delete;
  HostEms& operator=(const HostEms&) = delete;

 private:
  void* mapping_ = nullptr;  // the pages, null when there are none
  std::size_t bytes_ = 0;    // size of the mapping
};
