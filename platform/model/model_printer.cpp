/*
 * Records printer output in memory; a short count tells the caller that the limit was reached.
 */
#include "platform/model/model_printer.h"

#include <algorithm>

std::uint32_t ModelPrinter::Write(std::span<const std::uint8_t> bytes) {
  ++writeCalls;
  std::size_t take = bytes.size();
  if (acceptLimit) {
    // With a limit of 3, five bytes yield 3, then 0.
    take = std::min<std::size_t>(take, *acceptLimit);
    *acceptLimit -= static_cast<std::uint32_t>(take);
  }
  received.insert(received.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
  return static_cast<std::uint32_t>(take);
}

std::string ModelPrinter::EndJob() {
  ++jobsEnded;
  jobEnds.push_back(received.size());
  return jobEndReport;
}
