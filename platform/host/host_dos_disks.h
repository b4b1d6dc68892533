#pragma once
// DOS drives over the host: one drive, C, a fixed disk, whose current
// directory is the process's; free space from the file system holding that
// directory; the date from the local clock.

#include "platform/dos.h"

class HostDosDisks : public DosDisks {
 public:
  char CurrentDrive() override;
  DosError SelectDrive(char letter) override;
  // drive: 0 the current one, 3 (drive number of C) or the letter C.
  DosResult<std::string> CurrentDirectory(char drive) override;
  DosError ChangeDirectory(std::string_view path) override;
  std::optional<std::uint8_t> MediaDescriptor() override;  // F8h: a local fixed disk
  std::int32_t FreeBytes(std::uint8_t drive) override;
  std::int32_t FreeBytesFor(std::string_view path) override;
  DosDate Today() override;
};
