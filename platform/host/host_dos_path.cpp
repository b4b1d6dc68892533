/*
 * Turns DOS names into host paths and failed host calls back into DOS errors. ToHostPath runs
 * first and touches no disk; its result feeds the host call, and the errno of a failure goes with
 * that same path to DosErrorOf. CaseBlindHostPath is a separate step that reads directories to
 * find the spelling a name has on disk. No state is kept between calls.
 */
#include "platform/host/host_dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_names.h"

HostPath ToHostPath(std::string_view dosPath) {
  const DosPathParts parts = SplitDosPath(dosPath);
  if (parts.drive && *parts.drive != kHostDrive) return HostPath{"", DosError::kPathNotFound};
  std::string path = parts.rest;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // An empty name would make host calls fail with ENOENT, so the current directory is spelled out.
  if (path.empty()) return HostPath{std::string(1, '.'), DosError::kNone};
  return HostPath{path, DosError::kNone};
}

namespace {

// Uses lstat, so a symbolic link counts as present even when it leads nowhere.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of directory whose name matches part without regard to case;
// empty when there is none.
std::optional<std::string> CaseBlindEntry(const std::string& directory, const std::string& part) {
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(listing)) {
    if (::strcasecmp(entry->d_name, part.c_str()) != 0) continue;
    // The scan goes on after a match to keep the lowest name: with "README" and "Readme" both
    // there, "README" wins because 'E' sorts before 'e'.
    if (!best || std::string_view(entry->d_name) < *best) best = entry->d_name;
  }
  ::closedir(listing);
  return best;
}

}  // namespace

std::optional<std::string> CaseBlindHostPath(const std::string& path) {
  if (Exists(path)) return path;
  std::string spelled;
  std::size_t start = 0;
  if (path.starts_with('/')) {
    spelled = "/";
    start = 1;
  }
  // For "docs/a.txt" on a disk holding "Docs/A.TXT", spelled grows from "" to "Docs/" and then
  // "Docs/A.TXT". Each part is looked up under the spelling already found, so the order matters.
  // Empty parts add only their slash, which keeps doubled and trailing slashes.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    const bool last = end == path.size();
    if (!part.empty()) {
      std::string candidate = spelled + part;
      if (part != "." && part != ".." && !Exists(candidate)) {
        const std::optional<std::string> match = CaseBlindEntry(spelled, part);
        if (!match) return std::nullopt;
        candidate = spelled + *match;
      }
      spelled = candidate;
    }
    if (!last) spelled.push_back('/');
    start = end + 1;
  }
  return spelled;
}

DosError DosErrorOf(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      // A missing directory on the way is "path not found".
      const std::size_t slash = path.find_last_of('/');
      // Without a slash, or with only the leading one, the parent is the current directory or the
      // root, so the file is taken as what is missing.
      if (slash == std::string::npos || slash == 0) return DosError::kFileNotFound;
      struct stat info {};
      const std::string parent = path.substr(0, slash);
      if (::stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return DosError::kPathNotFound;
      return DosError::kFileNotFound;
    }
    case EEXIST:  // only an exclusive create meets it
      return DosError::kFileExists;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return DosError::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return DosError::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return DosError::kTooManyOpenFiles;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return DosError::kNotReady;
    case EBADF:
      return DosError::kInvalidHandle;
    case ENOMEM:
      return DosError::kNotEnoughMemory;
    default:
      return DosError::kGeneralFailure;
  }
}
