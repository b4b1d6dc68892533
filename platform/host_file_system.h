#pragma once
// The file system of the host (POSIX), as the process sees it.

#include "platform/process.h"

class HostFileSystem : public FileSystem {
 public:
  bool IsRegularFile(const std::string& path) override;
  // The absolute path with "." and ".." resolved; a path that does not exist
  // is still made absolute against the current directory.
  std::string FullPath(const std::string& path) override;
  std::optional<std::string> ReadFile(const std::string& path) override;
  std::unique_ptr<FileReader> OpenForReading(const std::string& path) override;
  char PathSeparator() const override { return '/'; }
  char PathListSeparator() const override { return ':'; }
};
