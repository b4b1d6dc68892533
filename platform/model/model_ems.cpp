/*
 * Adds arranged map failures to the expanded memory bookkeeping; both kinds share failStatus_, so
 * the later arrangement sets the status for both.
 */
#include "platform/model/model_ems.h"

ModelEms::ModelEms(std::uint16_t pages)
    : LimEms(std::span<std::uint8_t>(), kFrameSegment), storage_(std::size_t{pages} * kPageBytes) {
  // The base is constructed before storage_, so it starts with an empty span.
  UseStorage(storage_);
}

void ModelEms::FailMapOfPage(std::uint16_t logicalPage, EmsStatus status) {
  failPage_ = logicalPage;
  failStatus_ = status;
}

void ModelEms::FailMapAfter(std::uint32_t calls, EmsStatus status) {
  mapsLeft_ = calls;
  failStatus_ = status;
}

std::optional<EmsStatus> ModelEms::MapFault(std::uint16_t, std::uint16_t logicalPage) {
  ++mapCalls_;
  if (failPage_ && *failPage_ == logicalPage) return failStatus_;
  if (mapsLeft_) {
    if (*mapsLeft_ == 0) return failStatus_;
    --*mapsLeft_;
  }
  return std::nullopt;
}
