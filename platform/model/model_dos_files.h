#pragma once
// DOS file handles over the model disks, with LPT1 writing raw to a printer
// device and "EMMXXXX0" opening exactly when expanded memory is installed.

#include <array>
#include <functional>
#include <memory>

#include "platform/dos.h"
#include "platform/model/model_file_system.h"
#include "platform/printer_device.h"

class ModelDosFiles : public DosFiles {
 public:
  // emsInstalled answers whether an expanded memory manager is there now.
  ModelDosFiles(ModelFileSystem& disks, PrinterDevice& lpt1, std::function<bool()> emsInstalled);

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
  std::string DeviceReport() override { return deviceReport_; }
  DosResult<std::uint16_t> DeviceInfo(DosHandle handle) override;
  DosResult<std::string> TrueName(std::string_view path) override;

  int OpenHandles() const;  // handles open now, the standard five not counted

 private:
  enum class Kind : std::uint8_t { kFile, kPrinter, kExpandedMemory };
  struct OpenFile {
    Kind kind = Kind::kFile;            // what the handle reaches
    std::shared_ptr<ModelFile> file;    // the file, for kFile
    char drive = 'C';                   // its drive
    std::uint32_t position = 0;         // the file pointer, shared by duplicates
    DosAccess access = DosAccess::kRead;  // how it was opened
  };
  DosResult<DosHandle> Place(std::shared_ptr<OpenFile> open);
  OpenFile* At(DosHandle handle);
  DosResult<DosHandle> OpenDevice(Kind kind, DosAccess access);

  ModelFileSystem& disks_;                 // the drives and their entries
  PrinterDevice& lpt1_;                    // what LPT1 writes to
  std::function<bool()> emsInstalled_;     // whether EMMXXXX0 exists
  std::array<std::shared_ptr<OpenFile>, kMaxHandles> handles_;  // 0..4 stay DOS's own
  std::string deviceReport_;               // the printer's text at the last job end
};
