#include "docbuild/input_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

// Opens a file to read it through, or says in words why not: a directory
// is no input file. The identity is what no output may be written over.
int OpenInput(const std::string& path, FileIdentity& identity, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? path + " is a directory, not a file" : "cannot read " + path + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  identity = {info.st_dev, info.st_ino};
  return fd;
}

// Reads the file through in pieces, each handed to take, and closes it;
// false, with the reason in words, when a read fails or the file passes limit.
bool ReadPieces(int fd, const std::string& path, std::size_t limit, std::string& error,
                const std::function<void(std::string_view)>& take) {
  char buffer[1 << 16];
  std::size_t total = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      break;
    }
    if (n == 0) {
      close(fd);
      return true;
    }
    total += static_cast<std::size_t>(n);
    if (total > limit) {
      error = path + " is larger than " + std::to_string(limit >> 20) + " MB; no such file is read";
      break;
    }
    take(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  close(fd);
  return false;
}

}  // namespace

std::optional<InputFile> ReadInputFile(const std::string& path, std::size_t limit, std::string& error) {
  InputFile file;
  const int fd = OpenInput(path, file.identity, error);
  if (fd < 0) return std::nullopt;
  if (!ReadPieces(fd, path, limit, error, [&file](std::string_view piece) { file.bytes.append(piece); })) {
    return std::nullopt;
  }
  return file;
}

std::optional<ScannedFile> ScanInputFile(const std::string& path, std::size_t limit, std::string_view mark,
                                         std::size_t tailBytes, std::string& error) {
  ScannedFile file;
  const int fd = OpenInput(path, file.identity, error);
  if (fd < 0) return std::nullopt;
  // Each piece is looked at with the bytes before it that a mark across the
  // boundary could start in.
  const std::size_t keep = std::max(tailBytes, mark.empty() ? 0 : mark.size() - 1);
  std::string window;
  const bool whole = ReadPieces(fd, path, limit, error, [&](std::string_view piece) {
    file.size += piece.size();
    window.append(piece);
    if (!file.holdsMark && !mark.empty() && window.find(mark) != std::string::npos) file.holdsMark = true;
    if (window.size() > keep) window.erase(0, window.size() - keep);
  });
  if (!whole) return std::nullopt;
  file.tail = window.substr(window.size() - std::min(window.size(), tailBytes));
  return file;
}
