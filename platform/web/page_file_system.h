#pragma once
// The host file system of a page: one file, HELP.DOC, which the page
// carries, found where the viewer looks first (the current directory of
// the one disk, C:\).

#include <string>

#include "platform/process.h"

class PageFileSystem : public FileSystem {
 public:
  explicit PageFileSystem(std::string helpFile) : help_(std::move(helpFile)) {}
  bool IsRegularFile(const std::string& path) override;
  std::string FullPath(const std::string& path) override;
  std::optional<std::string> ReadFile(const std::string& path) override;
  std::unique_ptr<FileReader> OpenForReading(const std::string& path) override;
  char PathSeparator() const override { return '\\'; }
  char PathListSeparator() const override { return ';'; }

 private:
  std::string help_;  // the bytes of HELP.DOC
};
