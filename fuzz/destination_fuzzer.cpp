// Send to file and printing against destinations that misbehave as the
// input says (a FIFO or a network printer whose reader takes some bytes,
// stalls, vanishes or resets; a command that reads part of the stream or
// nothing; a file appended to), with Esc after a time the input gives.
// Property: Esc gets out within its bound, a cancelled append leaves the
// file byte for byte as before, and no descriptor or child is left.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/misbehaving_destination.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 96) return -1;  // a script longer than this adds nothing
  const std::string failure = RunMisbehavingDestination({data, size});
  if (!failure.empty()) {
    std::fprintf(stderr, "property broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
