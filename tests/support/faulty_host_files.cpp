/*
 * Wraps the host's file readers so that their reads fail after a set number of bytes, and adds up
 * what was read. ReadFile opens its file the same way and so meets the same limit. Each reader
 * counts its own bytes but uses the setting and total of its FaultyHostFiles, which must outlive
 * it.
 */
#include "tests/support/faulty_host_files.h"

#include <algorithm>

namespace {

class FaultyReader : public FileReader {
 public:
  FaultyReader(std::unique_ptr<FileReader> file, FaultyHostFiles& files) : file_(std::move(file)), files_(files) {}

  std::optional<std::size_t> Read(std::span<char> into) override {
    if (files_.readFailsAfter) {
      if (readHere_ >= *files_.readFailsAfter) return std::nullopt;
      // Cuts the read short at the limit. With a limit of 5000, ReadFile gets 4096 bytes, then
      // 904, then a failure, even if the file ends there.
      into = into.first(std::min(into.size(), *files_.readFailsAfter - readHere_));
    }
    const std::optional<std::size_t> got = file_->Read(into);
    if (got) {
      readHere_ += *got;
      files_.bytesRead += *got;
    }
    return got;
  }

 private:
  std::unique_ptr<FileReader> file_;  // the host's own reader
  FaultyHostFiles& files_;            // the setting and the count
  std::size_t readHere_ = 0;          // bytes read through this reader
};

}  // namespace

std::unique_ptr<FileReader> FaultyHostFiles::OpenForReading(const std::string& path) {
  std::unique_ptr<FileReader> file = HostFileSystem::OpenForReading(path);
  if (!file) return nullptr;
  return std::make_unique<FaultyReader>(std::move(file), *this);
}

std::optional<std::string> FaultyHostFiles::ReadFile(const std::string& path) {
  std::unique_ptr<FileReader> file = OpenForReading(path);
  if (!file) return std::nullopt;
  std::string content;
  char piece[4096];
  for (;;) {
    const std::optional<std::size_t> got = file->Read(piece);
    if (!got) return std::nullopt;
    if (*got == 0) return content;
    content.append(piece, *got);
  }
}
