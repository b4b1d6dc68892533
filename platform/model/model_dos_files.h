#pragma once
// DOS file handles over the model disks: the shared handle table, with LPT1
// writing raw to a printer device and "EMMXXXX0" opening exactly when
// expanded memory is installed, over the model's files.

#include <functional>
#include <memory>

#include "platform/dos.h"
#include "platform/dos_handle_table.h"
#include "platform/model/model_file_system.h"
#include "platform/printer_device.h"

// The model disks' files behind the handles.
class ModelDosFileBackend : public DosFileBackend {
 public:
  explicit ModelDosFileBackend(ModelFileSystem& disks) : disks_(disks) {}

  DosResult<std::shared_ptr<DosOpenFile>> Open(std::string_view path, DosAccess access) override;
  DosResult<std::shared_ptr<DosOpenFile>> Create(std::string_view path, std::uint8_t attributes) override;
  DosResult<std::shared_ptr<DosOpenFile>> CreateNew(std::string_view path, std::uint8_t attributes) override;
  DosError Delete(std::string_view path) override;
  DosResult<std::uint8_t> GetAttributes(std::string_view path) override;
  DosError SetAttributes(std::string_view path, std::uint8_t attributes) override;
  DosResult<DosDirEntry> FindFirst(std::string_view path, std::uint8_t attributeMask) override;
  DosResult<std::string> TrueName(std::string_view path) override;

 private:
  ModelFileSystem& disks_;  // the drives and their entries
};

class ModelDosFiles : public DosHandleTable {
 public:
  // emsInstalled answers whether an expanded memory manager is there now.
  ModelDosFiles(ModelFileSystem& disks, PrinterDevice& lpt1, std::function<bool()> emsInstalled)
      : DosHandleTable(std::make_unique<ModelDosFileBackend>(disks), lpt1, std::move(emsInstalled), 0) {}
};
