#pragma once
// DOS drives, directories and the date over the model disks.

#include "platform/dos.h"
#include "platform/model/model_file_system.h"

class ModelDosDisks : public DosDisks {
 public:
  explicit ModelDosDisks(ModelFileSystem& disks) : disks_(disks) {}

  char CurrentDrive() override { return disks_.currentDrive(); }
  DosError SelectDrive(char letter) override;
  // drive: 0 the current one, 1..26 a drive number (1 = A), or a letter.
  DosResult<std::string> CurrentDirectory(char drive) override;
  DosError ChangeDirectory(std::string_view path) override;
  std::optional<std::uint8_t> MediaDescriptor() override;
  std::int32_t FreeBytes(std::uint8_t drive) override;
  std::int32_t FreeBytesFor(std::string_view path) override;
  DosDate Today() override { return disks_.Today(); }

 private:
  ModelFileSystem& disks_;  // the drives
};
