#pragma once
// A file whose bytes are in memory already (a page's HELP.DOC, a fuzzer's
// files), read in the pieces asked for.

#include <algorithm>
#include <string>

#include "platform/process.h"

class MemoryFileReader : public FileReader {
 public:
  explicit MemoryFileReader(std::string bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::size_t> Read(std::span<char> into) override {
    const std::size_t n = std::min(into.size(), bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, n, into.data());
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;   // the whole file
  std::size_t at_ = 0;  // bytes read so far
};
