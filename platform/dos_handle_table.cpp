#include "platform/dos_handle_table.h"

#include <algorithm>

#include "platform/dos_names.h"

namespace {

constexpr int kFirstFreeHandle = 5;  // 0..4: standard input, output, error, aux, printer

template <typename T>
DosResult<T> Invalid() {
  return DosResult<T>::Fail(DosError::kInvalidHandle);
}

}  // namespace

DosHandleTable::DosHandleTable(std::unique_ptr<DosFileBackend> backend, PrinterDevice& lpt1,
                               std::function<bool()> emsInstalled, int printerWaitMs)
    : backend_(std::move(backend)),
      lpt1_(std::make_shared<PrinterPort>(lpt1, printerWaitMs)),
      emm_(std::make_shared<ExpandedMemoryDevice>()),
      emsInstalled_(std::move(emsInstalled)) {}

int DosHandleTable::OpenHandles() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.open != nullptr; }));
}

int DosHandleTable::FreeHandle() const {
  for (int handle = kFirstFreeHandle; handle < kMaxHandles; ++handle) {
    if (!slots_[handle].open) return handle;
  }
  return -1;
}

DosHandleTable::Slot* DosHandleTable::At(DosHandle handle) {
  return handle < kMaxHandles && slots_[handle].open ? &slots_[handle] : nullptr;
}

std::shared_ptr<DosOpenFile> DosHandleTable::DeviceAt(std::string_view path) const {
  switch (DeviceNamed(path)) {
    case DosDevice::kPrinter:
      return lpt1_;
    case DosDevice::kExpandedMemory:
      if (emsInstalled_()) return emm_;
      return nullptr;
    case DosDevice::kNone:
      return nullptr;
  }
  return nullptr;
}

DosResult<DosHandle> DosHandleTable::Place(DosResult<std::shared_ptr<DosOpenFile>> opened, DosAccess access) {
  if (!opened.ok()) return DosResult<DosHandle>::Fail(opened.error);
  const int handle = FreeHandle();
  // What was opened goes with its last holder; a device stays as it is.
  if (handle < 0) return DosResult<DosHandle>::Fail(DosError::kTooManyOpenFiles);
  slots_[handle] = Slot{std::move(opened.value), access};
  return {static_cast<DosHandle>(handle), DosError::kNone};
}

DosResult<DosHandle> DosHandleTable::Open(std::string_view path, DosAccess access) {
  if (std::shared_ptr<DosOpenFile> device = DeviceAt(path)) return Place({device, DosError::kNone}, access);
  if (DeviceNamed(path) == DosDevice::kExpandedMemory) return DosResult<DosHandle>::Fail(DosError::kFileNotFound);
  if (FreeHandle() < 0) return DosResult<DosHandle>::Fail(DosError::kTooManyOpenFiles);
  return Place(backend_->Open(path, access), access);
}

DosResult<DosHandle> DosHandleTable::Create(std::string_view path, std::uint8_t attributes) {
  if (std::shared_ptr<DosOpenFile> device = DeviceAt(path)) {
    return Place({device, DosError::kNone}, DosAccess::kReadWrite);
  }
  if (FreeHandle() < 0) return DosResult<DosHandle>::Fail(DosError::kTooManyOpenFiles);
  return Place(backend_->Create(path, attributes), DosAccess::kReadWrite);
}

DosResult<DosHandle> DosHandleTable::CreateNew(std::string_view path, std::uint8_t attributes) {
  if (DeviceNamed(path) != DosDevice::kNone) return DosResult<DosHandle>::Fail(DosError::kFileExists);
  if (FreeHandle() < 0) return DosResult<DosHandle>::Fail(DosError::kTooManyOpenFiles);
  return Place(backend_->CreateNew(path, attributes), DosAccess::kReadWrite);
}

DosResult<DosHandle> DosHandleTable::OpenForAppend(std::string_view path) {
  DosResult<DosHandle> opened = Open(path, DosAccess::kWrite);
  // A device has no end: its seek answers 0.
  if (opened.ok()) At(opened.value)->open->Seek(0, DosSeekFrom::kEnd);
  return opened;
}

DosResult<std::uint32_t> DosHandleTable::Read(DosHandle handle, std::span<std::uint8_t> into) {
  Slot* slot = At(handle);
  if (slot == nullptr) return Invalid<std::uint32_t>();
  if (slot->access == DosAccess::kWrite) return DosResult<std::uint32_t>::Fail(DosError::kAccessDenied);
  return slot->open->Read(into);
}

DosResult<std::uint32_t> DosHandleTable::Write(DosHandle handle, std::span<const std::uint8_t> bytes) {
  Slot* slot = At(handle);
  if (slot == nullptr) return Invalid<std::uint32_t>();
  if (slot->access == DosAccess::kRead) return DosResult<std::uint32_t>::Fail(DosError::kAccessDenied);
  return slot->open->Write(bytes);
}

DosResult<std::uint32_t> DosHandleTable::Seek(DosHandle handle, std::int32_t offset, DosSeekFrom from) {
  Slot* slot = At(handle);
  if (slot == nullptr) return Invalid<std::uint32_t>();
  return slot->open->Seek(offset, from);
}

DosError DosHandleTable::Close(DosHandle handle) {
  Slot* slot = At(handle);
  if (slot == nullptr) return DosError::kInvalidHandle;
  // A print job that has not ended yet keeps its handle: the caller closes
  // again (and looks at the keyboard meanwhile).
  const DosError closed = slot->open->Close();
  if (closed == DosError::kNotReady) return closed;
  *slot = Slot{};
  return closed;
}

DosResult<std::uint16_t> DosHandleTable::DeviceInfo(DosHandle handle) {
  Slot* slot = At(handle);
  if (slot == nullptr) return Invalid<std::uint16_t>();
  return {slot->open->IsDevice() ? kIsDevice : std::uint16_t{0}, DosError::kNone};
}

DosResult<std::string> DosHandleTable::TrueName(std::string_view path) {
  if (DeviceNamed(path) != DosDevice::kNone) return {std::string(path), DosError::kNone};
  return backend_->TrueName(path);
}

DosResult<DosHandle> DosHandleTable::Duplicate(DosHandle handle) {
  Slot* slot = At(handle);
  if (slot == nullptr) return Invalid<DosHandle>();
  if (FreeHandle() < 0) return DosResult<DosHandle>::Fail(DosError::kTooManyOpenFiles);
  std::shared_ptr<DosOpenFile> copy = slot->open->Duplicate();
  if (!copy) return DosResult<DosHandle>::Fail(DosError::kTooManyOpenFiles);
  return Place({std::move(copy), DosError::kNone}, slot->access);
}

DosError DosHandleTable::Delete(std::string_view path) {
  if (DeviceNamed(path) != DosDevice::kNone) return DosError::kAccessDenied;
  return backend_->Delete(path);
}

DosResult<std::uint8_t> DosHandleTable::GetAttributes(std::string_view path) { return backend_->GetAttributes(path); }

DosError DosHandleTable::SetAttributes(std::string_view path, std::uint8_t attributes) {
  return backend_->SetAttributes(path, attributes);
}

DosResult<DosDirEntry> DosHandleTable::FindFirst(std::string_view path, std::uint8_t attributeMask) {
  return backend_->FindFirst(path, attributeMask);
}
