/*
 * Answers DOS drive, directory, free space and date questions from the host's file system and
 * clock. No state is kept here: the current directory is the process's own, so ChangeDirectory
 * affects whatever else in the process uses relative paths. Paths from the caller go through
 * ToHostPath first, and its error is passed on or, for free space, becomes -1.
 */
#include "platform/host/host_dos_disks.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/host/host_dos_path.h"

namespace {

constexpr std::uint8_t kFixedDisk = 0xF8;
// Drive numbers count from 1, as 0 stands for the current drive: 'C' - 'A' + 1 = 3.
constexpr std::uint8_t kHostDriveNumber = kHostDrive - 'A' + 1;

bool IsHostDrive(char drive) { return drive == 0 || drive == kHostDriveNumber || drive == kHostDrive || drive == 'c'; }

}  // namespace

char HostDosDisks::CurrentDrive() { return kHostDrive; }

// Unlike IsHostDrive this refuses 0, as a selection has to name a drive. With one drive there is
// nothing to switch.
DosError HostDosDisks::SelectDrive(char letter) {
  return letter == kHostDrive || letter == 'c' || letter == kHostDriveNumber ? DosError::kNone : DosError::kInvalidDrive;
}

DosResult<std::string> HostDosDisks::CurrentDirectory(char drive) {
  if (!IsHostDrive(drive)) return DosResult<std::string>::Fail(DosError::kInvalidDrive);
  std::vector<char> buffer(PATH_MAX);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return DosResult<std::string>::Fail(DosError::kPathNotFound);
  std::string directory(buffer.data());
  // DOS gives the directory without drive or leading backslash: "/home/docs" becomes "home\docs".
  // For the root no other character is found, so the whole string is erased and the result is
  // empty.
  directory.erase(0, directory.find_first_not_of('/'));
  std::replace(directory.begin(), directory.end(), '/', '\\');
  return {directory, DosError::kNone};
}

DosError HostDosDisks::ChangeDirectory(std::string_view path) {
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return host.error;
  if (::chdir(host.path.c_str()) != 0) {
    return errno == EACCES ? DosError::kAccessDenied : DosError::kPathNotFound;
  }
  return DosError::kNone;
}

std::optional<std::uint8_t> HostDosDisks::MediaDescriptor() {
  struct statvfs info {};
  // Only probes that the current directory can be reached; the figures are not used.
  if (::statvfs(".", &info) != 0) return std::nullopt;
  return kFixedDisk;
}

namespace {

// Free bytes of the file system holding a host directory, as DOS caps them.
std::int32_t FreeBytesOfDirectory(const std::string& directory) {
  struct statvfs info {};
  if (::statvfs(directory.c_str(), &info) != 0) return -1;
  // Multiplied in 128 bits so that a huge file system cannot overflow before the cap. With 3 GB
  // available the answer is 2147483647; negative values stay free to mean failure.
  const unsigned __int128 bytes = static_cast<unsigned __int128>(info.f_bavail) * info.f_frsize;
  return static_cast<std::int32_t>(std::min<unsigned __int128>(bytes, INT32_MAX));
}

}  // namespace

std::int32_t HostDosDisks::FreeBytes(std::uint8_t drive) {
  // Takes drive numbers only, so the letter C is refused here.
  if (drive != 0 && drive != kHostDriveNumber) return -1;
  return FreeBytesOfDirectory(".");
}

std::int32_t HostDosDisks::FreeBytesFor(std::string_view path) {
  // The drive of a host path is the file system of its directory: the swap
  // directory may lie on another one than the current directory.
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return -1;
  const std::size_t slash = host.path.find_last_of('/');
  if (slash == std::string::npos) return FreeBytesOfDirectory(".");
  // A host path "/swap/a.tmp" gives "/swap". For "/a.tmp" the slash is at 0 and the part before it
  // would be empty, so the root is named outright.
  return FreeBytesOfDirectory(slash == 0 ? "/" : host.path.substr(0, slash));
}

DosDate HostDosDisks::Today() {
  const std::time_t now = std::time(nullptr);
  struct tm local {};
  ::localtime_r(&now, &local);
  DosDate date;
  // tm_year counts from 1900 and tm_mon from 0. Only the year is clamped; a clock outside the
  // range keeps its month, day and weekday.
  date.year = static_cast<std::uint16_t>(std::clamp(local.tm_year + 1900, 1980, 2099));
  date.month = static_cast<std::uint8_t>(local.tm_mon + 1);
  date.day = static_cast<std::uint8_t>(local.tm_mday);
  date.weekday = static_cast<std::uint8_t>(local.tm_wday);
  return date;
}
