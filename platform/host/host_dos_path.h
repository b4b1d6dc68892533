#pragma once
// How DOS names reach the host: drive C is the host's file system, its root
// the host's root and its current directory the process's; "\" and "/" both
// separate. Other drive letters do not exist.

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"

inline constexpr char kHostDrive = 'C';

struct HostPath {
  std::string path;                  // the host path ("." for the current directory)
  DosError error = DosError::kNone;  // kPathNotFound for another drive
};
HostPath ToHostPath(std::string_view dosPath);

// The host path whose parts match those of path without regard to ASCII
// case, each part's exact spelling first (then the first match in byte
// order, so that the choice does not depend on the directory's order);
// empty when some part has no match.
std::optional<std::string> CaseBlindHostPath(const std::string& path);

// The DOS error for a failed host call on path (errno given), telling a
// missing file from a missing directory as DOS does.
DosError DosErrorOf(int error, const std::string& path);
