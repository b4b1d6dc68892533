/*
 * Finds a terminal's compiled terminfo entry on disk and reads it. TerminfoDirectories turns the
 * environment into a list in search order; LoadTerminfo walks that list, reads each candidate file
 * whole and returns the first one that parses.
 */
#include "platform/terminal/terminfo_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace {

constexpr std::array<const char*, 3> kSystemDirectories = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
constexpr std::size_t kMaxNameLength = 128;

void AddSystemDirectories(std::vector<std::string>& out) {
  for (const char* dir : kSystemDirectories) out.emplace_back(dir);
}

// The whole file, when it is a regular file no larger than an entry can be.
std::optional<std::vector<std::uint8_t>> ReadEntryFile(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting when the path is a FIFO; the regular-file check below
  // then rejects it.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::vector<std::uint8_t>> result;
  // The size is checked before the buffer is allocated from it.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<std::size_t>(info.st_size) <= kMaxTerminfoBytes) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // A file that ended early or failed to read gives no result, not a partial entry.
    if (got == bytes.size()) result = std::move(bytes);
  }
  close(fd);
  return result;
}

}  // namespace

// Earlier directories win: TERMINFO, then .terminfo in HOME, then TERMINFO_DIRS, then the
// system's. Unset and empty variables are skipped.
std::vector<std::string> TerminfoDirectories(const EnvironmentLookup& environment) {
  std::vector<std::string> dirs;
  if (std::optional<std::string> own = environment("TERMINFO"); own && !own->empty()) dirs.push_back(*own);
  if (std::optional<std::string> home = environment("HOME"); home && !home->empty()) {
    dirs.push_back(*home + "/.terminfo");
  }
  if (std::optional<std::string> list = environment("TERMINFO_DIRS"); list && !list->empty()) {
    std::size_t start = 0;
    for (;;) {
      std::size_t colon = list->find(':', start);
      std::string dir = list->substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      // An empty item stands for the system directories: "/a::/b" gives /a, the three system ones,
      // then /b. The empty item after a last colon counts too.
      if (dir.empty()) {
        AddSystemDirectories(dirs);
      } else {
        dirs.push_back(dir);
      }
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  // Added even if the list named them already; a repeat only costs another look.
  AddSystemDirectories(dirs);
  return dirs;
}

// The name becomes the last part of a path, so a slash or a leading dot, which could lead out of
// the directory, is refused, as are blanks, control characters and bytes from 0x7F up.
bool UsableTerminalName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || u <= 0x20 || u >= 0x7F) return false;
  }
  return true;
}

std::optional<TerminfoEntry> LoadTerminfo(const std::string& name, const std::vector<std::string>& directories) {
  if (!UsableTerminalName(name)) return std::nullopt;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const std::string& dir : directories) {
    // Entries are filed under the name's first letter or its hex code: for xterm, x/xterm is tried
    // first, then 78/xterm.
    for (const std::string& sub : {std::string(1, name[0]), std::string(hex)}) {
      std::optional<std::vector<std::uint8_t>> bytes = ReadEntryFile(dir + "/" + sub + "/" + name);
      if (!bytes) continue;
      // A damaged file is passed over for the next directory's.
      if (std::optional<TerminfoEntry> entry = ParseTerminfo(*bytes)) return entry;
    }
  }
  return std::nullopt;
}
