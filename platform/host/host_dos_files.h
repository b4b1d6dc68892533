#pragma once
// DOS file handles over POSIX file descriptors. LPT1 writes raw to the
// printer device given; "EMMXXXX0" opens when expanded memory is installed.
// Attributes map to permissions: read-only is no write bit, hidden or system
// is private to the owner (no group or other bits), a directory is one.
// Create keeps an existing file's permissions and writes through a symbolic
// link or a device rather than replacing it.

#include <array>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "platform/dos.h"
#include "platform/printer_device.h"

class HostDosFiles : public DosFiles {
 public:
  HostDosFiles(PrinterDevice& lpt1, bool emsInstalled);
  ~HostDosFiles() override;
  HostDosFiles(const HostDosFiles&) = delete;
  HostDosFiles& operator=(const HostDosFiles&) = delete;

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

 private:
  enum class Kind : std::uint8_t { kFile, kPrinter, kExpandedMemory };
  struct Slot {
    Kind kind = Kind::kFile;              // what the handle reaches
    int fd = -1;                          // the descriptor of a file
    DosAccess access = DosAccess::kRead;  // how it was opened
    bool regular = true;                  // a file on a disk; else a FIFO, socket or device, written non-blocking
  };
  DosResult<DosHandle> Place(Slot slot);
  Slot* At(DosHandle handle);
  std::optional<DosResult<DosHandle>> OpenDevice(std::string_view path, DosAccess access);
  DosResult<DosHandle> OpenFile(std::string_view path, int flags, unsigned mode);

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

  PrinterDevice& lpt1_;                             // behind LPT1
  bool emsInstalled_;                               // whether EMMXXXX0 exists
  std::array<std::optional<Slot>, kMaxHandles> slots_;  // 0..4 stay DOS's own
  std::string deviceReport_;                        // the printer's text at the last job end
  std::array<std::optional<MadeFile>, kMadeFiles> made_;  // the files CreateNew made, the latest few
};
