/*
 * Carries names into the host and errors back out. ToHostPath turns a DOS name into a host path,
 * and DosErrorOf takes that path again with the errno, because ENOENT alone does not say which
 * part of the path is missing.
 */
#include "platform/host/host_dos_path.h"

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
  // POSIX calls fail with ENOENT on an empty path, so a name with nothing left after its drive
  // becomes ".".
  if (path.empty()) return HostPath{std::string(1, '.'), DosError::kNone};
  return HostPath{path, DosError::kNone};
}

DosError DosErrorOf(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      // A missing directory on the way is "path not found".
      const std::size_t slash = path.find_last_of('/');
      // "a.txt" and "/a.txt" have no parent to test beyond the current directory or the root. For
      // "docs/a.txt" the slash is at 4, so "docs" is tested.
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
