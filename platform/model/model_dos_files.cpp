/*
 * Carries out the DOS file calls on the files of the model disks. The backend resolves a path to a
 * key, finds or inserts the file under it, and hands out an open file object that does the
 * reading, writing and seeking. The file's contents are shared by all who have it open, while the
 * file pointer belongs to the open file object. Whatever changes a file's size also reports the
 * difference to the disks through Consume, so that the free space stays in step.
 */
#include "platform/model/model_dos_files.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_names.h"

namespace {

using Opened = DosResult<std::shared_ptr<DosOpenFile>>;

// The directory bit is left out, so Create cannot turn a file into a directory and SetAttributes
// refuses the bit.
constexpr std::uint8_t kSettable =
    dos_attr::kReadOnly | dos_attr::kHidden | dos_attr::kSystem | dos_attr::kArchive;

bool IsDirectory(const ModelFile& file) { return (file.attributes & dos_attr::kDirectory) != 0; }
bool IsReadOnly(const ModelFile& file) { return (file.attributes & dos_attr::kReadOnly) != 0; }

// A model file behind a handle. A duplicate handle reaches the same object,
// so the file pointer is shared as in DOS.
class ModelOpenFile : public DosOpenFile, public std::enable_shared_from_this<ModelOpenFile> {
 public:
  // Holding a share of the file keeps it alive for this handle even after Delete has taken its
  // name off the disk.
  ModelOpenFile(ModelFileSystem& disks, std::shared_ptr<ModelFile> file, char drive)
      : disks_(disks), file_(std::move(file)), drive_(drive) {}

  DosResult<std::uint32_t> Read(std::span<std::uint8_t> into) override;
  DosResult<std::uint32_t> Write(std::span<const std::uint8_t> bytes) override;
  DosResult<std::uint32_t> Seek(std::int32_t offset, DosSeekFrom from) override;
  DosError Close() override { return DosError::kNone; }
  // Needs the object to be owned by a shared_ptr already, which is why Open and Create build it
  // with make_shared.
  std::shared_ptr<DosOpenFile> Duplicate() override { return shared_from_this(); }
  bool IsDevice() const override { return false; }

 private:
  ModelFileSystem& disks_;
  std::shared_ptr<ModelFile> file_;  // the file
  char drive_;                       // its drive
  std::uint32_t position_ = 0;       // the file pointer, shared by duplicates
};

DosResult<std::uint32_t> ModelOpenFile::Read(std::span<std::uint8_t> into) {
  if (disks_.NotReady(drive_)) return DosResult<std::uint32_t>::Fail(DosError::kNotReady);
  const std::vector<std::uint8_t>& bytes = file_->bytes;
  // Seek may leave the pointer past the end, where the unsigned difference would wrap round; such
  // a read yields 0 bytes.
  const std::size_t available = position_ < bytes.size() ? bytes.size() - position_ : 0;
  const auto wanted = static_cast<std::uint32_t>(std::min(available, into.size()));
  DosError error = DosError::kNone;
  // When an error is set, the bytes granted are still copied and the pointer still moves before
  // the failure is returned.
  const std::uint32_t granted = disks_.ReadBudget(wanted, error);
  if (granted > 0) std::memcpy(into.data(), bytes.data() + position_, granted);
  position_ += granted;
  if (error != DosError::kNone) return DosResult<std::uint32_t>::Fail(error);
  return {granted, DosError::kNone};
}

DosResult<std::uint32_t> ModelOpenFile::Write(std::span<const std::uint8_t> bytes) {
  if (disks_.NotReady(drive_)) return DosResult<std::uint32_t>::Fail(DosError::kNotReady);
  std::vector<std::uint8_t>& data = file_->bytes;
  const std::uint64_t size = data.size();
  const std::uint64_t position = position_;
  // The disk holds at most what is free beyond the present size.
  const std::uint64_t roomEnd = size + disks_.FreeBytesOf(drive_);
  // With 100 bytes in the file, 50 free and the pointer at 120, the room ends at 150, so a write
  // of 40 is cut to 30. A write cut short by a full disk is told by its count, not by an error of
  // its own.
  std::uint64_t fits = bytes.size();
  if (position + fits > roomEnd) fits = position >= roomEnd ? 0 : roomEnd - position;
  DosError error = DosError::kNone;
  const std::uint32_t granted = disks_.WriteBudget(static_cast<std::uint32_t>(fits), error);
  if (bytes.empty() && error == DosError::kNone) {
    // Zero bytes: the file ends at the pointer (cut or grown to it).
    const std::uint64_t end = std::min(position, roomEnd);
    // A negative amount gives space back: cutting 100 bytes at pointer 40 consumes -60. The
    // pointer itself does not move.
    disks_.Consume(drive_, static_cast<std::int64_t>(end) - static_cast<std::int64_t>(size));
    data.resize(end, 0);
  } else if (granted > 0) {
    // Only growth takes space: 30 bytes written at 90 into a file of 100 end at 120 and consume
    // 20, while at 10 they consume nothing. The resize must come before the copy, and it fills a
    // gap left by seeking past the end with zeros.
    const std::uint64_t end = std::max<std::uint64_t>(size, position + granted);
    disks_.Consume(drive_, static_cast<std::int64_t>(end - size));
    data.resize(end, 0);
    std::memcpy(data.data() + position, bytes.data(), granted);
    position_ += granted;
  }
  // The stamp is renewed even when nothing was granted or an error follows.
  file_->date = disks_.PackedToday();
  file_->time = disks_.PackedNow();
  if (error != DosError::kNone) return DosResult<std::uint32_t>::Fail(error);
  return {granted, DosError::kNone};
}

DosResult<std::uint32_t> ModelOpenFile::Seek(std::int32_t offset, DosSeekFrom from) {
  std::int64_t base = 0;
  if (from == DosSeekFrom::kCurrent) base = position_;
  if (from == DosSeekFrom::kEnd) base = static_cast<std::int64_t>(file_->bytes.size());
  // Added in 64 bits so that the sum cannot wrap before it is checked. From pointer 10, an offset
  // of -20 gives -10 and is refused with the pointer unmoved; a target past the end is allowed.
  const std::int64_t target = base + offset;
  if (target < 0 || target > 0xFFFFFFFFll) return DosResult<std::uint32_t>::Fail(DosError::kInvalidFunction);
  position_ = static_cast<std::uint32_t>(target);
  return {position_, DosError::kNone};
}

}  // namespace

Opened ModelDosFileBackend::Open(std::string_view path, DosAccess access) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return Opened::Fail(where.error);
  if (where.isRoot()) return Opened::Fail(DosError::kAccessDenied);
  auto file = disks_.Find(where.key);
  if (!file) return Opened::Fail(DosError::kFileNotFound);
  // An error set on the file comes before the attribute checks, so it is the answer whatever the
  // access asked for.
  if (file->openError) return Opened::Fail(*file->openError);
  if (IsDirectory(*file)) return Opened::Fail(DosError::kAccessDenied);
  if (access != DosAccess::kRead && IsReadOnly(*file)) return Opened::Fail(DosError::kAccessDenied);
  // Each Open starts a pointer of its own at 0; only duplicates share one.
  return {std::make_shared<ModelOpenFile>(disks_, std::move(file), where.drive), DosError::kNone};
}

Opened ModelDosFileBackend::Create(std::string_view path, std::uint8_t attributes) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return Opened::Fail(where.error);
  if (where.isRoot()) return Opened::Fail(DosError::kAccessDenied);
  // The archive bit is set whether asked for or not, and bits that cannot be set are dropped
  // without an error.
  const std::uint8_t given = static_cast<std::uint8_t>((attributes & kSettable) | dos_attr::kArchive);
  auto file = disks_.Find(where.key);
  if (file) {
    if (file->openError) return Opened::Fail(*file->openError);
    if (IsDirectory(*file) || IsReadOnly(*file)) return Opened::Fail(DosError::kAccessDenied);
    // The space must be given back before the clear, while the old size can still be read. The
    // file object is kept rather than replaced, so handles already open on it see it emptied.
    disks_.Consume(where.drive, -static_cast<std::int64_t>(file->bytes.size()));
    file->bytes.clear();
    file->attributes = given;
    file->date = disks_.PackedToday();
    file->time = disks_.PackedNow();
  } else {
    file = disks_.Insert(where, given);
  }
  // A file created read-only can still be written through this handle, as Write does not look at
  // the attributes.
  return {std::make_shared<ModelOpenFile>(disks_, std::move(file), where.drive), DosError::kNone};
}

Opened ModelDosFileBackend::CreateNew(std::string_view path, std::uint8_t attributes) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return Opened::Fail(where.error);
  // The root counts as existing. Past this check Create can only take its inserting branch, so no
  // contents are lost.
  if (where.isRoot() || disks_.Find(where.key)) return Opened::Fail(DosError::kFileExists);
  return Create(path, attributes);
}

DosError ModelDosFileBackend::Delete(std::string_view path) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return where.error;
  // The root is treated as not found, since it has no file entry to work on.
  auto file = where.isRoot() ? nullptr : disks_.Find(where.key);
  if (!file) return DosError::kFileNotFound;
  if (IsDirectory(*file) || IsReadOnly(*file)) return DosError::kAccessDenied;
  disks_.Consume(where.drive, -static_cast<std::int64_t>(file->bytes.size()));
  disks_.Remove(where.key);
  return DosError::kNone;
}

DosResult<std::uint8_t> ModelDosFileBackend::GetAttributes(std::string_view path) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return DosResult<std::uint8_t>::Fail(where.error);
  auto file = where.isRoot() ? nullptr : disks_.Find(where.key);
  if (!file) return DosResult<std::uint8_t>::Fail(DosError::kFileNotFound);
  return {file->attributes, DosError::kNone};
}

DosError ModelDosFileBackend::SetAttributes(std::string_view path, std::uint8_t attributes) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return where.error;
  auto file = where.isRoot() ? nullptr : disks_.Find(where.key);
  if (!file) return DosError::kFileNotFound;
  if ((attributes & ~kSettable) != 0) return DosError::kAccessDenied;
  // The directory bit is carried over from the old attributes, so a directory stays one when, say,
  // it is made hidden.
  file->attributes = static_cast<std::uint8_t>(attributes | (file->attributes & dos_attr::kDirectory));
  return DosError::kNone;
}

DosResult<DosDirEntry> ModelDosFileBackend::FindFirst(std::string_view path, std::uint8_t attributeMask) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return DosResult<DosDirEntry>::Fail(where.error);
  auto file = where.isRoot() ? nullptr : disks_.Find(where.key);
  // An entry the mask does not admit gets the same answer as a missing one. One key is looked up,
  // so there is at most one match.
  if (!file || !MaskAdmits(attributeMask, file->attributes)) return DosResult<DosDirEntry>::Fail(DosError::kFileNotFound);
  DosDirEntry entry;
  entry.attributes = file->attributes;
  entry.date = file->date;
  entry.time = file->time;
  entry.size = static_cast<std::uint32_t>(file->bytes.size());
  entry.name = file->name;
  return {entry, DosError::kNone};
}

// Every failure, a bad path or the root included, is answered as file not found. The path comes
// back as it was passed, not in its resolved form.
DosResult<std::string> ModelDosFileBackend::TrueName(std::string_view path) {
  // The model has no links: an existing name is its own true name.
  if (!GetAttributes(path).ok()) return DosResult<std::string>::Fail(DosError::kFileNotFound);
  return {std::string(path), DosError::kNone};
}
