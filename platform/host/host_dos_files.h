#pragma once
// DOS file handles over POSIX file descriptors: the shared handle table,
// with LPT1 writing raw to the printer device given and "EMMXXXX0" opening
// when expanded memory is installed, over the host's files.
// Attributes map to permissions: read-only is no write bit, hidden or system
// is private to the owner (no group or other bits), a directory is one.
// Create keeps an existing file's permissions and writes through a symbolic
// link or a device rather than replacing it.

#include <sys/stat.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos.h"
#include "platform/dos_handle_table.h"
#include "platform/bounded_write.h"
#include "platform/printer_device.h"

// The host's files behind the handles.
class HostDosFileBackend : public DosFileBackend {
 public:
  DosResult<std::shared_ptr<DosOpenFile>> Open(std::string_view path, DosAccess access) override;
  DosResult<std::shared_ptr<DosOpenFile>> Create(std::string_view path, std::uint8_t attributes) override;
  DosResult<std::shared_ptr<DosOpenFile>> CreateNew(std::string_view path, std::uint8_t attributes) override;
  DosError Delete(std::string_view path) override;
  DosResult<std::uint8_t> GetAttributes(std::string_view path) override;
  DosError SetAttributes(std::string_view path, std::uint8_t attributes) override;
  DosResult<DosDirEntry> FindFirst(std::string_view path, std::uint8_t attributeMask) override;
  DosResult<std::string> SpelledOnDisk(std::string_view path) override;
  DosResult<std::string> TrueName(std::string_view path) override;

 private:
  DosResult<std::shared_ptr<DosOpenFile>> OpenFile(std::string_view path, int flags, unsigned mode);

  // A file this process made with CreateNew (the swap file): its attributes
  // are changed and it is deleted only while its name still leads to it.
  struct MadeFile {
    std::string hostPath;  // the name it was made under
    dev_t device = 0;      // and the file itself
    ino_t inode = 0;
  };
  static constexpr std::size_t kMadeFiles = 4;
  // False when path names one of the made files but leads elsewhere now.
  bool StillTheFileMade(const std::string& hostPath, const struct stat& now) const;

  std::array<std::optional<MadeFile>, kMadeFiles> made_;  // the files CreateNew made, the latest few
};

class HostDosFiles : public DosHandleTable {
 public:
  HostDosFiles(PrinterDevice& lpt1, bool emsInstalled)
      : DosHandleTable(std::make_unique<HostDosFileBackend>(), lpt1, [emsInstalled] { return emsInstalled; },
                       kDeviceWaitMs) {}
};
