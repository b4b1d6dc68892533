#include "docbuild/output_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

// What stands at an output's place before anything is written.
enum class TargetKind {
  kNew,       // nothing: a new file is made
  kRegular,   // a file, replaced
  kStraight,  // a device or FIFO, written straight into
};

// One output once its target is known.
struct Target {
  const OutputFile* file = nullptr;  // what goes there
  std::string path;                  // the target after symbolic links
  TargetKind kind = TargetKind::kNew;
  struct stat info {};               // the existing file's status (not for kNew)
  std::string temporary;             // the complete new file beside it, until renamed
  bool exchanged = false;            // renamed in: the temporary name now holds the old file
  bool renamed = false;              // renamed in over nothing or without keeping the old file
};

std::string Why() { return std::strerror(errno); }

// Follows symbolic links at the end of path (not in its directories, which
// the kernel follows itself) to the name that is really written; a link
// that leads nowhere gives the name it leads to, where the file is made.
std::optional<std::string> FollowLinks(const std::string& path, std::string& error) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::error_code code;
    std::filesystem::path target = std::filesystem::read_symlink(current, code);
    if (code) {
      error = "cannot follow the link " + current + ": " + code.message();
      return std::nullopt;
    }
    current = target.is_absolute() ? target.string()
                                   : (std::filesystem::path(current).parent_path() / target).string();
  }
  error = "cannot follow " + path + ": too many symbolic links";
  return std::nullopt;
}

// Finds what stands at the output's place and refuses what cannot be
// written or must not be.
bool Examine(Target& t, std::string& error) {
  if (t.file->path.empty()) {
    error = "an output file name is empty";
    return false;
  }
  // What the name leads to, through every link: a device or FIFO is opened
  // by the name given (/dev/stdout leads to a pipe that has no name).
  if (stat(t.file->path.c_str(), &t.info) == 0) {
    const mode_t type = t.info.st_mode & S_IFMT;
    if (type == S_IFCHR || type == S_IFBLK || type == S_IFIFO) {
      t.kind = TargetKind::kStraight;
      t.path = t.file->path;
      return true;
    }
    if (type != S_IFREG) {
      error = "cannot write " + t.file->path + ": it is " + (type == S_IFDIR ? "a directory" : "a socket") +
              ", not a file";
      return false;
    }
  } else if (errno != ENOENT) {
    error = "cannot write " + t.file->path + ": " + Why();
    return false;
  }
  // A file, or none yet: the new one is made beside the link's target.
  std::optional<std::string> path = FollowLinks(t.file->path, error);
  if (!path) return false;
  t.path = *path;
  if (lstat(t.path.c_str(), &t.info) != 0) {
    if (errno != ENOENT) {
      error = "cannot write " + t.file->path + ": " + Why();
      return false;
    }
    t.kind = TargetKind::kNew;
    return true;
  }
  if (!S_ISREG(t.info.st_mode)) {
    error = "cannot write " + t.file->path + ": it changed while it was looked at";
    return false;
  }
  t.kind = TargetKind::kRegular;
  return true;
}

bool WriteBytes(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The output's contents: the bytes copied from its copyFrom file, a piece at
// a time, then its own.
bool WriteContents(int fd, const OutputFile& file, std::string& why) {
  if (!file.copyFrom.empty()) {
    int in = open(file.copyFrom.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0) {
      why = "cannot read " + file.copyFrom + ": " + Why();
      return false;
    }
    std::string piece(std::size_t{1} << 16, '\0');
    std::uint64_t left = file.copyBytes;
    while (left > 0) {
      const ssize_t n = read(in, piece.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size())));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = n == 0 ? file.copyFrom + " became shorter while it was copied" : "cannot read " + file.copyFrom + ": " + Why();
        close(in);
        return false;
      }
      if (!WriteBytes(fd, std::string_view(piece.data(), static_cast<std::size_t>(n)))) {
        why = "cannot write " + file.path + ": " + Why();
        close(in);
        return false;
      }
      left -= static_cast<std::uint64_t>(n);
    }
    close(in);
  }
  if (!WriteBytes(fd, file.bytes)) {
    why = "cannot write " + file.path + ": " + Why();
    return false;
  }
  return true;
}

// The permissions of the new file: an existing file's own (a program also
// executable where it is readable), else the usual ones under the umask.
mode_t NewMode(const Target& t) {
  if (t.kind == TargetKind::kRegular) {
    mode_t mode = t.info.st_mode & 07777;
    if (t.file->executable) mode |= (mode & 0444) >> 2;
    return mode;
  }
  mode_t mask = umask(0);
  umask(mask);
  return (t.file->executable ? 0777 : 0666) & ~mask;
}

// Writes the new file under a temporary name in the target's directory.
bool WriteTemporary(Target& t, std::string& error) {
  std::filesystem::path directory = std::filesystem::path(t.path).parent_path();
  std::string name = (directory.empty() ? std::string(".") : directory.string()) + "/.docbuild-XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) {
    error = "cannot create a file beside " + t.file->path + ": " + Why();
    return false;
  }
  t.temporary = name;
  bool ok = WriteContents(fd, *t.file, error);
  if (ok && t.kind == TargetKind::kRegular && (t.info.st_uid != geteuid() || t.info.st_gid != getegid())) {
    // Only the owner's own rights allow this; a file that cannot keep its
    // owner still keeps its permissions.
    [[maybe_unused]] int kept = fchown(fd, t.info.st_uid, t.info.st_gid);
  }
  if (ok && fchmod(fd, NewMode(t)) != 0) {
    error = "cannot set the permissions of " + t.file->path + ": " + Why();
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    error = "cannot write " + t.file->path + ": " + Why();
    ok = false;
  }
  return ok;
}

bool WriteStraight(const Target& t, std::string& error) {
  int fd = open(t.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + t.file->path + ": " + Why();
    return false;
  }
  bool ok = WriteContents(fd, *t.file, error);
  if (close(fd) != 0 && ok) {
    error = "cannot write " + t.file->path + ": " + Why();
    ok = false;
  }
  return ok;
}

// Renames the temporary into place. An existing file is exchanged with it,
// so that the old file stays at the temporary name until everything is in
// place; where the file system cannot exchange, it is simply replaced.
bool PutInPlace(Target& t, std::string& error) {
  if (t.kind == TargetKind::kRegular && renameat2(AT_FDCWD, t.temporary.c_str(), AT_FDCWD, t.path.c_str(),
                                                  RENAME_EXCHANGE) == 0) {
    t.exchanged = true;
    return true;
  }
  if (t.kind == TargetKind::kRegular && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    error = "cannot put " + t.file->path + " in place: " + Why();
    return false;
  }
  const unsigned flags = t.kind == TargetKind::kNew ? RENAME_NOREPLACE : 0;
  if (renameat2(AT_FDCWD, t.temporary.c_str(), AT_FDCWD, t.path.c_str(), flags) != 0 &&
      !(flags != 0 && (errno == EINVAL || errno == ENOSYS) && std::rename(t.temporary.c_str(), t.path.c_str()) == 0)) {
    error = "cannot put " + t.file->path + " in place: " + Why();
    return false;
  }
  t.renamed = true;
  t.temporary.clear();
  return true;
}

// Takes a file put in place back out: the old file returns, a new one goes.
// Should the old file not return, it is kept at the temporary name, which
// error then gives.
void TakeBack(Target& t, std::string& error) {
  if (t.exchanged) {
    if (renameat2(AT_FDCWD, t.temporary.c_str(), AT_FDCWD, t.path.c_str(), RENAME_EXCHANGE) == 0) {
      t.exchanged = false;
    } else {
      error += "; the old " + t.file->path + " is kept as " + t.temporary;
      t.temporary.clear();
    }
  } else if (t.renamed && t.kind == TargetKind::kNew) {
    unlink(t.path.c_str());
  }
}

void RemoveTemporaries(std::vector<Target>& targets) {
  for (Target& t : targets)
    if (!t.temporary.empty()) unlink(t.temporary.c_str());
}

// The same target named twice, or an output that is a guarded file.
bool RefuseOverlaps(const std::vector<Target>& targets, const std::vector<GuardedFile>& guarded, std::string& error) {
  auto sameName = [](const std::string& a, const std::string& b) {
    return std::filesystem::absolute(a).lexically_normal() == std::filesystem::absolute(b).lexically_normal();
  };
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    const FileIdentity identity{t.info.st_dev, t.info.st_ino};
    if (t.kind != TargetKind::kNew) {
      for (const GuardedFile& g : guarded) {
        if (g.identity == identity) {
          error = "the output " + t.file->path + " is " + g.description + " itself; name another output";
          return false;
        }
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      const Target& u = targets[j];
      // A device or FIFO takes one output after the other; only a file
      // would lose the first.
      if (t.kind == TargetKind::kStraight && u.kind == TargetKind::kStraight) continue;
      const bool same = t.kind == TargetKind::kNew || u.kind == TargetKind::kNew
                            ? sameName(t.path, u.path)
                            : identity == FileIdentity{u.info.st_dev, u.info.st_ino};
      if (same) {
        error = "the outputs " + u.file->path + " and " + t.file->path + " are the same file";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool WriteAllOrNothing(const std::vector<OutputFile>& files, std::string& error,
                       const std::vector<GuardedFile>& guarded) {
  std::vector<Target> targets(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    targets[i].file = &files[i];
    if (!Examine(targets[i], error)) return false;
  }
  if (!RefuseOverlaps(targets, guarded, error)) return false;

  for (Target& t : targets) {
    if (t.kind != TargetKind::kStraight && !WriteTemporary(t, error)) {
      RemoveTemporaries(targets);
      return false;
    }
  }
  // Devices cannot be undone: they are written once every file is ready,
  // and before any file is put in place.
  for (Target& t : targets) {
    if (t.kind == TargetKind::kStraight && !WriteStraight(t, error)) {
      RemoveTemporaries(targets);
      return false;
    }
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (targets[i].kind == TargetKind::kStraight || PutInPlace(targets[i], error)) continue;
    for (std::size_t j = i; j-- > 0;) TakeBack(targets[j], error);
    RemoveTemporaries(targets);
    return false;
  }
  RemoveTemporaries(targets);  // the old files, now at the temporary names
  return true;
}
