/*
 * Simulates a printer from counters a test sets. A failed write latches, refusing further bytes
 * until EndJob completes or AbandonJob is called; received bytes survive both.
 */
#include "platform/model/model_printer.h"

#include <algorithm>

DeviceWrite ModelPrinter::Write(std::span<const std::uint8_t> bytes, int) {
  ++writeCalls;
  if (failed_) {
    ++writesAfterFailure;
    return {0, true};
  }
  if (slowLeft_ > 0) {
    --slowLeft_;
    return {0, false};
  }
  slowLeft_ = slowPolls;
  std::size_t take = bytes.size();
  bool fails = false;
  if (acceptLimit && *acceptLimit < take) {
    take = *acceptLimit;
    fails = true;
  }
  // Checked against the count already cut, so the smaller limit wins: accepting 10 and stalling
  // after 4, a write of 20 takes 4 without failing.
  if (stallAfter && *stallAfter < take) {
    take = *stallAfter;  // it stops taking bytes, but has not failed
    fails = false;
  }
  if (acceptLimit) *acceptLimit -= static_cast<std::uint32_t>(take);
  if (stallAfter) *stallAfter -= static_cast<std::uint32_t>(take);
  received.insert(received.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
  failed_ = fails;
  return {static_cast<std::uint32_t>(take), failed_};
}

std::optional<std::string> ModelPrinter::EndJob(int) {
  if (endPolls > 0) {
    --endPolls;
    return std::nullopt;
  }
  ++jobsEnded;
  jobEnds.push_back(received.size());
  failed_ = false;
  return jobEndReport;
}

void ModelPrinter::AbandonJob() {
  if (onAbandon) onAbandon();
  ++jobsAbandoned;
  failed_ = false;
  // Pending end polls and the stall go with the job; acceptLimit stays.
  endPolls = 0;
  stallAfter.reset();
}
