#pragma once
// An expanded memory manager for tests: the LIM bookkeeping over pages held
// in the model's own buffer (never in the viewer's memory), with mapping
// failures a test can arrange.

#include <optional>
#include <vector>

#include "platform/lim_ems.h"

class ModelEms : public LimEms {
 public:
  static constexpr std::uint16_t kDefaultPages = 64;  // 1 MB
  static constexpr std::uint16_t kFrameSegment = 0xD000;

  explicit ModelEms(std::uint16_t pages = kDefaultPages);

  // Every map of this logical page (of any handle) answers status.
  void FailMapOfPage(std::uint16_t logicalPage, EmsStatus status = ems_status::kSoftwareError);
  // The next `calls` maps succeed, the ones after them answer status.
  void FailMapAfter(std::uint32_t calls, EmsStatus status = ems_status::kSoftwareError);
  std::uint32_t mapCalls() const { return mapCalls_; }  // Map calls that reached a valid page

 protected:
  std::optional<EmsStatus> MapFault(std::uint16_t handle, std::uint16_t logicalPage) override;

 private:
  std::vector<std::uint8_t> storage_;        // all pages
  std::optional<std::uint16_t> failPage_;    // logical page whose maps fail
  std::optional<std::uint32_t> mapsLeft_;    // maps that still succeed
  EmsStatus failStatus_ = ems_status::kSoftwareError;  // answered by a failing map
  std::uint32_t mapCalls_ = 0;                // maps seen
};
