#include "platform/host/host_dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <memory>

#include "platform/dos_names.h"
#include "platform/bounded_write.h"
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

// The mask can only be read by setting another one, so it is replaced for a moment and put back at
// once.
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
  // Any write bit at all makes the file writable: 0444 is read-only, 0644 and 0464 are not.
  if ((info.st_mode & 0222) == 0) attributes |= dos_attr::kReadOnly;
  // Hidden and system share one sign, the lack of group and other bits, so they are reported
  // together: 0600 gives both, 0640 neither. SetAttributes likewise treats either one as private.
  if ((info.st_mode & 077) == 0) attributes |= dos_attr::kHidden | dos_attr::kSystem;
  return attributes;
}

// Fits a host time into DOS's packed format, whose seven-bit year ends at 1980 + 127 = 2107 and
// whose seconds go in steps of two, hence 58 as the last. Times outside the range become its first
// or last stamp instead of wrapping. A leap second, 60, is lowered to 59.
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

bool FollowsAForeignLinkInASharedDirectory(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  const std::size_t slash = path.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat dir {};
  if (::stat(parent.c_str(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid;
}

// A file descriptor behind a handle; a duplicate handle has one of its own
// on the same open file, so the file pointer is shared as in DOS.
class HostOpenFile : public DosOpenFile {
 public:
  // regular: a file on a disk; else a FIFO, a socket or a device, written
  // non-blocking, each write waiting for it only a short while.
  HostOpenFile(int fd, bool regular) : fd_(fd), regular_(regular) {}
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
  bool IsDevice() const override { return !regular_; }

 private:
  int fd_;        // -1 once closed
  bool regular_;  // a file on a disk, written blocking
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
  const bool regular = regular_;
  if (!regular && !bytes.empty()) {
    const BoundedWrite wrote = WriteWithin(fd_, bytes, kDeviceWaitMs);
    if (wrote.taken > 0) return {static_cast<std::uint32_t>(wrote.taken), DosError::kNone};
    if (wrote.error == 0) return DosResult<std::uint32_t>::Fail(DosError::kNotReady);
    return DosResult<std::uint32_t>::Fail(wrote.error == EBADF ? DosError::kAccessDenied : DosError::kWriteFault);
  }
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
  return std::make_shared<HostOpenFile>(copy, regular_);
}

}  // namespace

Opened HostDosFileBackend::OpenFile(std::string_view path, int flags, unsigned mode) {
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return Opened::Fail(host.error);
  // A symbolic link in a directory anyone may write to, with the sticky bit
  // (/tmp), is followed for writing only when it is the reader's own or the
  // directory owner's: another user's link there could lead the viewer to
  // create or overwrite any file the reader may write (as the kernel's
  // protected_symlinks rule refuses it).
  if ((flags & O_ACCMODE) != O_RDONLY && FollowsAForeignLinkInASharedDirectory(host.path)) {
    return Opened::Fail(DosError::kAccessDenied);
  }
  // A FIFO opened for reading and writing is its own reader: what is
  // written would sit in its buffer, read by no one. It is opened for
  // writing only, which fails at once when no program reads it.
  struct stat named {};
  if ((flags & O_ACCMODE) == O_RDWR && ::stat(host.path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode)) {
    flags = (flags & ~O_ACCMODE) | O_WRONLY;
  }
  // Non-blocking for the open itself, so that a FIFO without a writer does
  // not hang the viewer; a file on a disk blocks again afterwards.
  const int fd = ::open(host.path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  if (fd < 0) {
    if (errno == ENXIO) return Opened::Fail(DosError::kNotReady);  // a FIFO nobody reads
    return Opened::Fail(DosErrorOf(errno, host.path));
  }
  const int access = flags & O_ACCMODE;
  struct stat info {};
  // DOS opens neither a directory nor, for writing, a read-only file (even
  // for a user whom the host would let write); Create checks before it truncates.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) ||
      (access != O_RDONLY && (flags & O_CREAT) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)) {
    ::close(fd);
    return Opened::Fail(DosError::kAccessDenied);
  }
  // A FIFO, a socket or a device may stop taking bytes: it stays
  // non-blocking, and each write waits for it only a short while.
  const bool regular = S_ISREG(info.st_mode);
  if (regular) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
      ::close(fd);
      return Opened::Fail(DosError::kAccessDenied);
    }
  }
  return {std::make_shared<HostOpenFile>(fd, regular), DosError::kNone};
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
  Opened made = OpenFile(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  struct stat info {};
  const HostPath host = ToHostPath(path);
  if (made.ok() && ::lstat(host.path.c_str(), &info) == 0) {
    // The latest few are kept, the oldest making room.
    std::rotate(made_.rbegin(), made_.rbegin() + 1, made_.rend());
    made_[0] = MadeFile{host.path, info.st_dev, info.st_ino};
  }
  return made;
}

bool HostDosFileBackend::StillTheFileMade(const std::string& hostPath, const struct stat& now) const {
  for (const auto& entry : made_) {
    if (entry && entry->hostPath == hostPath) return entry->device == now.st_dev && entry->inode == now.st_ino;
  }
  return true;
}

DosResult<std::string> HostDosFileBackend::TrueName(std::string_view path) {
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return DosResult<std::string>::Fail(host.error);
  char resolved[PATH_MAX];
  if (::realpath(host.path.c_str(), resolved) == nullptr) {
    return DosResult<std::string>::Fail(DosErrorOf(errno, host.path));
  }
  return {std::string(resolved), DosError::kNone};
}

DosError HostDosFileBackend::Delete(std::string_view path) {
  const HostPath host = ToHostPath(path);
  if (host.error != DosError::kNone) return host.error;
  struct stat info {};
  if (::lstat(host.path.c_str(), &info) != 0) return DosErrorOf(errno, host.path);
  // DOS deletes neither a directory nor a read-only file.
  if (S_ISDIR(info.st_mode)) return DosError::kAccessDenied;
  if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0) return DosError::kAccessDenied;
  // A file this process made is deleted only while the name leads to it: one
  // put in its place (a link to another file) is left alone.
  if (!StillTheFileMade(host.path, info)) return DosError::kAccessDenied;
  if (::unlink(host.path.c_str()) != 0) return DosErrorOf(errno, host.path);
  for (auto& entry : made_) {
    if (entry && entry->hostPath == host.path) entry.reset();
  }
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
  // The mode changes on the entry the name holds, never through a link:
  // the file is held open (O_PATH) while it is looked at and changed, so
  // that a name swapped meanwhile for a link or another file is not followed.
  const int held = ::open(host.path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (held < 0) return DosErrorOf(errno == ELOOP ? EACCES : errno, host.path);
  struct stat info {};
  if (::fstat(held, &info) != 0 || S_ISLNK(info.st_mode) || !StillTheFileMade(host.path, info)) {
    ::close(held);
    return DosError::kAccessDenied;
  }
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
  const std::string self = "/proc/self/fd/" + std::to_string(held);
  const int changed = ::chmod(self.c_str(), mode);
  const int error = errno;
  ::close(held);
  if (changed != 0) return DosErrorOf(error, host.path);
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
