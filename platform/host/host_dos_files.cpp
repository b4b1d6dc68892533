#include "platform/host/host_dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>

#include "platform/dos_names.h"
#include "platform/host/host_dos_path.h"

namespace {

using Opened = DosResult<std::shared_ptr<DosOpenFile>>;

int OpenFlagsOf(DosAccess access) {
  switch (access) {
    case DosAccess::kRead:
      return O_RDONLY;
    case DosAccess::kWrite:
      return O_WRONLY;
    case DosAccess::kReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The DOS attributes a host file's status maps to.
std::uint8_t AttributesOf(const struct stat& info) {
  std::uint8_t attributes = 0;
  if (S_ISDIR(info.st_mode)) {
    attributes |= dos_attr::kDirectory;
  } else {
    attributes |= dos_attr::kArchive;
  }
  if ((info.st_mode & 0222) == 0) attributes |= dos_attr::kReadOnly;
  if ((info.st_mode & 077) == 0) attributes |= dos_attr::kHidden | dos_attr::kSystem;
  return attributes;
}

void PackedStamp(std::time_t when, std::uint16_t& date, std::uint16_t& time) {
  struct tm local {};
  if (::localtime_r(&when, &local) == nullptr || local.tm_year + 1900 < 1980) {
    date = PackDate(1980, 1, 1);  // DOS dates start in 1980
    time = 0;
    return;
  }
  if (local.tm_year + 1900 > 2107) {
    date = PackDate(2107, 12, 31);
    time = PackTime(23, 59, 58);
    return;
  }
  date = PackDate(static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint8_t>(local.tm_mon + 1),
                  static_cast<std::uint8_t>(local.tm_mday));
  time = PackTime(static_cast<std::uint8_t>(local.tm_hour), static_cast<std::uint8_t>(local.tm_min),
                  static_cast<std::uint8_t>(std::min(local.tm_sec, 59)));
}

// A file descriptor behind a handle; a duplicate handle has one of its own
// on the same open file, so the file pointer is shared as in DOS.
class HostOpenFile : public DosOpenFile {
 public:
  explicit HostOpenFile(int fd) : fd_(fd) {}
  ~HostOpenFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  HostOpenFile(const HostOpenFile&) = delete;
  HostOpenFile& operator=(const HostOpenFile&) = delete;

  DosResult<std::uint32_t> Read(std::span<std::uint8_t> into) override;
  DosResult<std::uint32_t> Write(std::span<const std::uint8_t> bytes) override;
  DosResult<std::uint32_t> Seek(std::int32_t offset, DosSeekFrom from) override;
  DosError Close() override;
  std::shared_ptr<DosOpenFile> Duplicate() override;

 private:
  int fd_;  // -1 once closed
};

DosResult<std::uint32_t> HostOpenFile::Read(std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t n = ::read(fd_, into.data() + done, into.size() - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // What came before the failure is delivered; the next read reports it.
      if (done > 0) break;
      return DosResult<std::uint32_t>::Fail(errno == EISDIR ? DosError::kAccessDenied : DosError::kReadFault);
    }
    done += static_cast<std::size_t>(n);
  }
  return {static_cast<std::uint32_t>(done), DosError::kNone};
}

DosResult<std::uint32_t> HostOpenFile::Write(std::span<const std::uint8_t> bytes) {
  struct stat info {};
  const bool regular = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  if (bytes.empty()) {
    // Zero bytes end the file at the pointer, as DOS does.
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (regular && at >= 0 && ::ftruncate(fd_, at) != 0) {
      return DosResult<std::uint32_t>::Fail(DosError::kWriteFault);
    }
    return {0, DosError::kNone};
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done > 0) break;  // a short write; the next one reports the failure
      // A full disk is a short write (nothing written) to DOS; a device fails.
      const bool full = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
      if (full && regular) return {0, DosError::kNone};
      return DosResult<std::uint32_t>::Fail(errno == EBADF ? DosError::kAccessDenied : DosError::kWriteFault);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return {static_cast<std::uint32_t>(done), DosError::kNone};
}

DosResult<std::uint32_t> HostOpenFile::Seek(std::int32_t offset, DosSeekFrom from) {
  const int whence = from == DosSeekFrom::kStart ? SEEK_SET : from == DosSeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(fd_, offset, whence);
  if (at < 0) {
    if (errno == ESPIPE) return {0, DosError::kNone};  // a device: always at 0
    return DosResult<std::uint32_t>::Fail(DosError::kInvalidFunction);
  }
  if (at > static_cast<off_t>(UINT32_MAX)) return DosResult<std::uint32_t>::Fail(DosError::kInvalidFunction);
  return {static_cast<std::uint32_t>(at), DosError::kNone};
}

DosError HostOpenFile::Close() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno == EIO) return DosError::kWriteFault;
  return DosError::kNone;
}

std::shared_ptr<DosOpenFile> HostOpenFile::Duplicate() {
  const int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  return std::make_shared<HostOpenFile>(copy);
}

}  // namespace

Opened HostDosFileBackend::OpenFile(std::string_view path, int flags, unsigned mode) {
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return Opened::Fail(host.error);
  // Non-blocking only for the open itself, so that a FIFO without a writer
  // does not hang the viewer.
  const int fd = ::open(host.path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  if (fd < 0) return Opened::Fail(DosErrorOf(errno, host.path));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const int access = flags & O_ACCMODE;
  struct stat info {};
  // DOS opens neither a directory nor, for writing, a read-only file (even
  // for a user whom the host would let write); Create checks before it truncates.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) ||
      (access != O_RDONLY && (flags & O_CREAT) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)) {
    ::close(fd);
    return Opened::Fail(DosError::kAccessDenied);
  }
  return {std::make_shared<HostOpenFile>(fd), DosError::kNone};
}

Opened HostDosFileBackend::Open(std::string_view path, DosAccess access) {
  return OpenFile(path, OpenFlagsOf(access), 0);
}

Opened HostDosFileBackend::Create(std::string_view path, std::uint8_t attributes) {
  unsigned mode = 0666;
  if ((attributes & (dos_attr::kHidden | dos_attr::kSystem)) != 0) mode = 0600;
  if ((attributes & dos_attr::kReadOnly) != 0) mode &= ~0222u;
  // A read-only file is not truncated, whoever the user is.
  const HostPath host = ToHostPath(path);
  struct stat info {};
  if (host.error == DosError::kNone && ::stat(host.path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      (info.st_mode & 0222) == 0) {
    return Opened::Fail(DosError::kAccessDenied);
  }
  // O_TRUNC leaves an existing file's permissions alone, follows a symbolic
  // link and is ignored by devices and FIFOs: none of them is replaced.
  return OpenFile(path, O_RDWR | O_CREAT | O_TRUNC, mode);
}

Opened HostDosFileBackend::CreateNew(std::string_view path, std::uint8_t attributes) {
  unsigned mode = 0666;
  if ((attributes & (dos_attr::kHidden | dos_attr::kSystem)) != 0) mode = 0600;
  if ((attributes & dos_attr::kReadOnly) != 0) mode &= ~0222u;
  // O_EXCL refuses any name that is there, a symbolic link too (even one
  // that leads nowhere), so nothing is written where a link points.
  return OpenFile(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
}

DosError HostDosFileBackend::Delete(std::string_view path) {
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return host.error;
  struct stat info {};
  if (::lstat(host.path.c_str(), &info) != 0) return DosErrorOf(errno, host.path);
  // DOS deletes neither a directory nor a read-only file.
  if (S_ISDIR(info.st_mode)) return DosError::kAccessDenied;
  if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0) return DosError::kAccessDenied;
  if (::unlink(host.path.c_str()) != 0) return DosErrorOf(errno, host.path);
  return DosError::kNone;
}

DosResult<std::uint8_t> HostDosFileBackend::GetAttributes(std::string_view path) {
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return DosResult<std::uint8_t>::Fail(host.error);
  struct stat info {};
  if (::stat(host.path.c_str(), &info) != 0) return DosResult<std::uint8_t>::Fail(DosErrorOf(errno, host.path));
  return {AttributesOf(info), DosError::kNone};
}

DosError HostDosFileBackend::SetAttributes(std::string_view path, std::uint8_t attributes) {
  if ((attributes & (dos_attr::kDirectory | dos_attr::kVolume)) != 0) return DosError::kAccessDenied;
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return host.error;
  struct stat info {};
  if (::stat(host.path.c_str(), &info) != 0) return DosErrorOf(errno, host.path);
  mode_t mode = info.st_mode & 07777;
  const bool readOnly = (attributes & dos_attr::kReadOnly) != 0;
  const bool isPrivate = (attributes & (dos_attr::kHidden | dos_attr::kSystem)) != 0;
  if (isPrivate) {
    mode &= ~static_cast<mode_t>(077);
  } else if ((mode & 077) == 0) {
    // Leaving private: group and others get what the owner has, as the umask allows.
    const mode_t owner = mode & 0700;
    mode |= ((owner >> 3) | (owner >> 6)) & ~CurrentUmask() & 077;
  }
  if (readOnly) {
    mode &= ~static_cast<mode_t>(0222);
  } else {
    mode |= S_IWUSR;
  }
  if (::chmod(host.path.c_str(), mode) != 0) return DosErrorOf(errno, host.path);
  return DosError::kNone;
}

DosResult<DosDirEntry> HostDosFileBackend::FindFirst(std::string_view path, std::uint8_t attributeMask) {
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return DosResult<DosDirEntry>::Fail(host.error);
  struct stat info {};
  if (::stat(host.path.c_str(), &info) != 0) return DosResult<DosDirEntry>::Fail(DosErrorOf(errno, host.path));
  DosDirEntry entry;
  entry.attributes = AttributesOf(info);
  if (!MaskAdmits(attributeMask, entry.attributes)) return DosResult<DosDirEntry>::Fail(DosError::kFileNotFound);
  PackedStamp(info.st_mtime, entry.date, entry.time);
  entry.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), UINT32_MAX));
  entry.name = std::string(LastComponent(SplitDosPath(path).rest));
  return {entry, DosError::kNone};
}

DosResult<std::string> HostDosFileBackend::SpelledOnDisk(std::string_view path) {
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return DosResult<std::string>::Fail(host.error);
  const std::optional<std::string> spelled = CaseBlindHostPath(host.path);
  if (!spelled) return DosResult<std::string>::Fail(DosErrorOf(ENOENT, host.path));
  return {*spelled, DosError::kNone};
}
