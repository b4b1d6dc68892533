#pragma once
// DOS file handles, one table for the host and the model: handles 5 to 19
// (0..4 stay DOS's own), the devices LPT1, PRN and "EMMXXXX0" opened by name,
// and the checks of a handle and its access in one place. The files come
// from a backend, the only part where the host and the model differ. No
// handle free: nothing is opened, created or truncated.

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/dos.h"
#include "platform/dos_devices.h"
#include "platform/dos_open_file.h"
#include "platform/printer_device.h"

// The files behind the handles, by path; never asked about a device name.
class DosFileBackend {
 public:
  virtual ~DosFileBackend() = default;
  virtual DosResult<std::shared_ptr<DosOpenFile>> Open(std::string_view path, DosAccess access) = 0;
  // Create or truncate, for reading and writing.
  virtual DosResult<std::shared_ptr<DosOpenFile>> Create(std::string_view path, std::uint8_t attributes) = 0;
  // Only a name that is not there, for reading and writing.
  virtual DosResult<std::shared_ptr<DosOpenFile>> CreateNew(std::string_view path, std::uint8_t attributes) = 0;
  virtual DosError Delete(std::string_view path) = 0;
  virtual DosResult<std::uint8_t> GetAttributes(std::string_view path) = 0;
  virtual DosError SetAttributes(std::string_view path, std::uint8_t attributes) = 0;
  virtual DosResult<DosDirEntry> FindFirst(std::string_view path, std::uint8_t attributeMask) = 0;
  // The full name of an existing file as the file system knows it.
  virtual DosResult<std::string> TrueName(std::string_view path) = 0;
  // The path as the disk spells it (DOS names are case-blind); here the path
  // as it stands when it names an entry, for a disk whose names have one
  // case only.
  virtual DosResult<std::string> SpelledOnDisk(std::string_view path) {
    const DosResult<DosDirEntry> entry = FindFirst(path, dos_attr::kAnyAttribute);
    if (!entry.ok()) return DosResult<std::string>::Fail(entry.error);
    return {std::string(path), DosError::kNone};
  }
};

class DosHandleTable : public DosFiles {
 public:
  // emsInstalled answers whether an expanded memory manager is there now;
  // printerWaitMs is the longest one write to LPT1 or its job end waits.
  DosHandleTable(std::unique_ptr<DosFileBackend> backend, PrinterDevice& lpt1, std::function<bool()> emsInstalled,
                 int printerWaitMs);
  DosHandleTable(const DosHandleTable&) = delete;
  DosHandleTable& operator=(const DosHandleTable&) = delete;

  DosResult<DosHandle> Open(std::string_view path, DosAccess access) override;
  DosResult<DosHandle> Create(std::string_view path, std::uint8_t attributes) override;
  DosResult<DosHandle> CreateNew(std::string_view path, std::uint8_t attributes) override;
  DosResult<DosHandle> OpenForAppend(std::string_view path) override;
  DosResult<std::uint32_t> Read(DosHandle handle, std::span<std::uint8_t> into) override;
  DosResult<std::uint32_t> Write(DosHandle handle, std::span<const std::uint8_t> bytes) override;
  DosResult<std::uint32_t> Seek(DosHandle handle, std::int32_t offset, DosSeekFrom from) override;
  DosError Close(DosHandle handle) override;
  DosResult<DosHandle> Duplicate(DosHandle handle) override;
  DosError Delete(std::string_view path) override;
  DosResult<std::uint8_t> GetAttributes(std::string_view path) override;
  DosError SetAttributes(std::string_view path, std::uint8_t attributes) override;
  DosResult<DosDirEntry> FindFirst(std::string_view path, std::uint8_t attributeMask) override;
  std::string DeviceReport() override { return lpt1_->report(); }
  DosResult<std::string> SpelledOnDisk(std::string_view path) override { return backend_->SpelledOnDisk(path); }
  DosResult<std::uint16_t> DeviceInfo(DosHandle handle) override;
  DosResult<std::string> TrueName(std::string_view path) override;

  int OpenHandles() const;  // handles open now, the standard five not counted

 private:
  struct Slot {
    std::shared_ptr<DosOpenFile> open;    // what the handle reaches; null: free
    DosAccess access = DosAccess::kRead;  // how it was opened
  };
  int FreeHandle() const;  // the lowest free handle, -1 when none is
  Slot* At(DosHandle handle);
  // The device path names, when it names one that is there; null otherwise.
  std::shared_ptr<DosOpenFile> DeviceAt(std::string_view path) const;
  DosResult<DosHandle> Place(DosResult<std::shared_ptr<DosOpenFile>> opened, DosAccess access);

  std::unique_ptr<DosFileBackend> backend_;
  std::shared_ptr<PrinterPort> lpt1_;              // LPT1 and PRN
  std::shared_ptr<ExpandedMemoryDevice> emm_;      // EMMXXXX0
  std::function<bool()> emsInstalled_;             // whether EMMXXXX0 exists
  std::array<Slot, kMaxHandles> slots_;
};
