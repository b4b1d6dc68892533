#include "platform/model/model_dos_files.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_names.h"

namespace {

constexpr int kFirstFreeHandle = 5;  // 0..4: standard input, output, error, aux, printer
constexpr std::uint8_t kSettable =
    dos_attr::kReadOnly | dos_attr::kHidden | dos_attr::kSystem | dos_attr::kArchive;

bool IsDirectory(const ModelFile& file) { return (file.attributes & dos_attr::kDirectory) != 0; }
bool IsReadOnly(const ModelFile& file) { return (file.attributes & dos_attr::kReadOnly) != 0; }

}  // namespace

ModelDosFiles::ModelDosFiles(ModelFileSystem& disks, PrinterDevice& lpt1, std::function<bool()> emsInstalled)
    : disks_(disks), lpt1_(lpt1), emsInstalled_(std::move(emsInstalled)) {}

int ModelDosFiles::OpenHandles() const {
  return static_cast<int>(std::count_if(handles_.begin(), handles_.end(), [](const auto& h) { return h != nullptr; }));
}

DosResult<DosHandle> ModelDosFiles::Place(std::shared_ptr<OpenFile> open) {
  for (int handle = kFirstFreeHandle; handle < kMaxHandles; ++handle) {
    if (!handles_[handle]) {
      handles_[handle] = std::move(open);
      return {static_cast<DosHandle>(handle), DosError::kNone};
    }
  }
  return DosResult<DosHandle>::Fail(DosError::kTooManyOpenFiles);
}

ModelDosFiles::OpenFile* ModelDosFiles::At(DosHandle handle) {
  return handle < kMaxHandles ? handles_[handle].get() : nullptr;
}

DosResult<DosHandle> ModelDosFiles::OpenDevice(Kind kind, DosAccess access) {
  auto open = std::make_shared<OpenFile>();
  open->kind = kind;
  open->access = access;
  return Place(std::move(open));
}

DosResult<DosHandle> ModelDosFiles::Open(std::string_view path, DosAccess access) {
  switch (DeviceNamed(path)) {
    case DosDevice::kPrinter:
      return OpenDevice(Kind::kPrinter, access);
    case DosDevice::kExpandedMemory:
      if (emsInstalled_()) return OpenDevice(Kind::kExpandedMemory, access);
      return DosResult<DosHandle>::Fail(DosError::kFileNotFound);
    case DosDevice::kNone:
      break;
  }
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return DosResult<DosHandle>::Fail(where.error);
  if (where.isRoot()) return DosResult<DosHandle>::Fail(DosError::kAccessDenied);
  auto file = disks_.Find(where.key);
  if (!file) return DosResult<DosHandle>::Fail(DosError::kFileNotFound);
  if (file->openError) return DosResult<DosHandle>::Fail(*file->openError);
  if (IsDirectory(*file)) return DosResult<DosHandle>::Fail(DosError::kAccessDenied);
  if (access != DosAccess::kRead && IsReadOnly(*file)) return DosResult<DosHandle>::Fail(DosError::kAccessDenied);
  auto open = std::make_shared<OpenFile>();
  open->file = std::move(file);
  open->drive = where.drive;
  open->access = access;
  return Place(std::move(open));
}

DosResult<DosHandle> ModelDosFiles::Create(std::string_view path, std::uint8_t attributes) {
  const DosDevice device = DeviceNamed(path);
  if (device == DosDevice::kPrinter) return OpenDevice(Kind::kPrinter, DosAccess::kReadWrite);
  if (device == DosDevice::kExpandedMemory && emsInstalled_()) return OpenDevice(Kind::kExpandedMemory, DosAccess::kReadWrite);
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return DosResult<DosHandle>::Fail(where.error);
  if (where.isRoot()) return DosResult<DosHandle>::Fail(DosError::kAccessDenied);
  if (OpenHandles() >= kMaxHandles - kFirstFreeHandle) return DosResult<DosHandle>::Fail(DosError::kTooManyOpenFiles);
  const std::uint8_t given = static_cast<std::uint8_t>((attributes & kSettable) | dos_attr::kArchive);
  auto file = disks_.Find(where.key);
  if (file) {
    if (file->openError) return DosResult<DosHandle>::Fail(*file->openError);
    if (IsDirectory(*file) || IsReadOnly(*file)) return DosResult<DosHandle>::Fail(DosError::kAccessDenied);
    disks_.Consume(where.drive, -static_cast<std::int64_t>(file->bytes.size()));
    file->bytes.clear();
    file->attributes = given;
    file->date = disks_.PackedToday();
    file->time = disks_.PackedNow();
  } else {
    file = disks_.Insert(where, given);
  }
  auto open = std::make_shared<OpenFile>();
  open->file = std::move(file);
  open->drive = where.drive;
  open->access = DosAccess::kReadWrite;
  return Place(std::move(open));
}

DosResult<DosHandle> ModelDosFiles::CreateNew(std::string_view path, std::uint8_t attributes) {
  if (DeviceNamed(path) != DosDevice::kNone) return DosResult<DosHandle>::Fail(DosError::kFileExists);
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return DosResult<DosHandle>::Fail(where.error);
  if (where.isRoot() || disks_.Find(where.key)) return DosResult<DosHandle>::Fail(DosError::kFileExists);
  return Create(path, attributes);
}

DosResult<DosHandle> ModelDosFiles::OpenForAppend(std::string_view path) {
  auto opened = Open(path, DosAccess::kWrite);
  if (!opened.ok()) return opened;
  OpenFile* open = At(opened.value);
  if (open->file) open->position = static_cast<std::uint32_t>(open->file->bytes.size());
  return opened;
}

DosResult<std::uint32_t> ModelDosFiles::Read(DosHandle handle, std::span<std::uint8_t> into) {
  OpenFile* open = At(handle);
  if (open == nullptr) return DosResult<std::uint32_t>::Fail(DosError::kInvalidHandle);
  if (open->access == DosAccess::kWrite) return DosResult<std::uint32_t>::Fail(DosError::kAccessDenied);
  if (open->kind != Kind::kFile) return {0, DosError::kNone};
  if (disks_.NotReady(open->drive)) return DosResult<std::uint32_t>::Fail(DosError::kNotReady);
  const std::vector<std::uint8_t>& bytes = open->file->bytes;
  const std::size_t available = open->position < bytes.size() ? bytes.size() - open->position : 0;
  const auto wanted = static_cast<std::uint32_t>(std::min(available, into.size()));
  DosError error = DosError::kNone;
  const std::uint32_t granted = disks_.ReadBudget(wanted, error);
  if (granted > 0) std::memcpy(into.data(), bytes.data() + open->position, granted);
  open->position += granted;
  if (error != DosError::kNone) return DosResult<std::uint32_t>::Fail(error);
  return {granted, DosError::kNone};
}

DosResult<std::uint32_t> ModelDosFiles::Write(DosHandle handle, std::span<const std::uint8_t> bytes) {
  OpenFile* open = At(handle);
  if (open == nullptr) return DosResult<std::uint32_t>::Fail(DosError::kInvalidHandle);
  if (open->access == DosAccess::kRead) return DosResult<std::uint32_t>::Fail(DosError::kAccessDenied);
  if (open->kind == Kind::kExpandedMemory) return DosResult<std::uint32_t>::Fail(DosError::kAccessDenied);
  if (open->kind == Kind::kPrinter) {
    if (bytes.empty()) return {0, DosError::kNone};
    const DeviceWrite wrote = lpt1_.Write(bytes, 0);
    if (wrote.failed) return DosResult<std::uint32_t>::Fail(DosError::kWriteFault);
    if (wrote.taken == 0) return DosResult<std::uint32_t>::Fail(DosError::kNotReady);
    return {wrote.taken, DosError::kNone};
  }
  if (disks_.NotReady(open->drive)) return DosResult<std::uint32_t>::Fail(DosError::kNotReady);
  std::vector<std::uint8_t>& data = open->file->bytes;
  const std::uint64_t size = data.size();
  const std::uint64_t position = open->position;
  // The disk holds at most what is free beyond the present size.
  const std::uint64_t roomEnd = size + disks_.FreeBytesOf(open->drive);
  std::uint64_t fits = bytes.size();
  if (position + fits > roomEnd) fits = position >= roomEnd ? 0 : roomEnd - position;
  DosError error = DosError::kNone;
  const std::uint32_t granted = disks_.WriteBudget(static_cast<std::uint32_t>(fits), error);
  if (bytes.empty() && error == DosError::kNone) {
    // Zero bytes: the file ends at the pointer (cut or grown to it).
    const std::uint64_t end = std::min(position, roomEnd);
    disks_.Consume(open->drive, static_cast<std::int64_t>(end) - static_cast<std::int64_t>(size));
    data.resize(end, 0);
  } else if (granted > 0) {
    const std::uint64_t end = std::max<std::uint64_t>(size, position + granted);
    disks_.Consume(open->drive, static_cast<std::int64_t>(end - size));
    data.resize(end, 0);
    std::memcpy(data.data() + position, bytes.data(), granted);
    open->position += granted;
  }
  open->file->date = disks_.PackedToday();
  open->file->time = disks_.PackedNow();
  if (error != DosError::kNone) return DosResult<std::uint32_t>::Fail(error);
  return {granted, DosError::kNone};
}

DosResult<std::uint32_t> ModelDosFiles::Seek(DosHandle handle, std::int32_t offset, DosSeekFrom from) {
  OpenFile* open = At(handle);
  if (open == nullptr) return DosResult<std::uint32_t>::Fail(DosError::kInvalidHandle);
  if (open->kind != Kind::kFile) return {0, DosError::kNone};
  std::int64_t base = 0;
  if (from == DosSeekFrom::kCurrent) base = open->position;
  if (from == DosSeekFrom::kEnd) base = static_cast<std::int64_t>(open->file->bytes.size());
  const std::int64_t target = base + offset;
  if (target < 0 || target > 0xFFFFFFFFll) return DosResult<std::uint32_t>::Fail(DosError::kInvalidFunction);
  open->position = static_cast<std::uint32_t>(target);
  return {open->position, DosError::kNone};
}

DosError ModelDosFiles::Close(DosHandle handle) {
  OpenFile* open = At(handle);
  if (open == nullptr) return DosError::kInvalidHandle;
  if (open->kind != Kind::kPrinter) {
    handles_[handle].reset();
    return DosError::kNone;
  }
  // A job that has not ended yet keeps its handle: the caller closes again.
  const std::optional<std::string> report = lpt1_.EndJob(0);
  if (!report) return DosError::kNotReady;
  handles_[handle].reset();
  deviceReport_ = *report;
  return deviceReport_.empty() ? DosError::kNone : DosError::kWriteFault;
}

DosResult<std::string> ModelDosFiles::TrueName(std::string_view path) {
  // The model has no links: an existing name is its own true name.
  if (!GetAttributes(path).ok()) return DosResult<std::string>::Fail(DosError::kFileNotFound);
  return {std::string(path), DosError::kNone};
}

DosResult<std::uint16_t> ModelDosFiles::DeviceInfo(DosHandle handle) {
  OpenFile* open = At(handle);
  if (open == nullptr) return DosResult<std::uint16_t>::Fail(DosError::kInvalidHandle);
  return {open->kind == Kind::kFile ? std::uint16_t{0} : kIsDevice, DosError::kNone};
}

DosResult<DosHandle> ModelDosFiles::Duplicate(DosHandle handle) {
  if (At(handle) == nullptr) return DosResult<DosHandle>::Fail(DosError::kInvalidHandle);
  return Place(handles_[handle]);
}

DosError ModelDosFiles::Delete(std::string_view path) {
  if (DeviceNamed(path) != DosDevice::kNone) return DosError::kAccessDenied;
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return where.error;
  auto file = where.isRoot() ? nullptr : disks_.Find(where.key);
  if (!file) return DosError::kFileNotFound;
  if (IsDirectory(*file) || IsReadOnly(*file)) return DosError::kAccessDenied;
  disks_.Consume(where.drive, -static_cast<std::int64_t>(file->bytes.size()));
  disks_.Remove(where.key);
  return DosError::kNone;
}

DosResult<std::uint8_t> ModelDosFiles::GetAttributes(std::string_view path) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return DosResult<std::uint8_t>::Fail(where.error);
  auto file = where.isRoot() ? nullptr : disks_.Find(where.key);
  if (!file) return DosResult<std::uint8_t>::Fail(DosError::kFileNotFound);
  return {file->attributes, DosError::kNone};
}

DosError ModelDosFiles::SetAttributes(std::string_view path, std::uint8_t attributes) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return where.error;
  auto file = where.isRoot() ? nullptr : disks_.Find(where.key);
  if (!file) return DosError::kFileNotFound;
  if ((attributes & ~kSettable) != 0) return DosError::kAccessDenied;
  file->attributes = static_cast<std::uint8_t>(attributes | (file->attributes & dos_attr::kDirectory));
  return DosError::kNone;
}

DosResult<DosDirEntry> ModelDosFiles::FindFirst(std::string_view path, std::uint8_t attributeMask) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return DosResult<DosDirEntry>::Fail(where.error);
  auto file = where.isRoot() ? nullptr : disks_.Find(where.key);
  if (!file || !MaskAdmits(attributeMask, file->attributes)) return DosResult<DosDirEntry>::Fail(DosError::kFileNotFound);
  DosDirEntry entry;
  entry.attributes = file->attributes;
  entry.date = file->date;
  entry.time = file->time;
  entry.size = static_cast<std::uint32_t>(file->bytes.size());
  entry.name = file->name;
  return {entry, DosError::kNone};
}
