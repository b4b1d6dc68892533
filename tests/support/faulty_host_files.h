#pragma once
// The host's file system with a read failure a test sets: a file opened for
// reading fails its reads once so many bytes of it were read (as a disk
// whose sector cannot be read part way through a file), and the bytes read
// through such readers are counted.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/host_file_system.h"

class FaultyHostFiles : public HostFileSystem {
 public:
  std::unique_ptr<FileReader> OpenForReading(const std::string& path) override;
  // The whole file through such a reader: empty when a read fails.
  std::optional<std::string> ReadFile(const std::string& path) override;

  std::optional<std::size_t> readFailsAfter;  // bytes of each opened file read before its reads fail; empty: none fail
  std::size_t bytesRead = 0;                  // bytes read through every reader opened so far
};
