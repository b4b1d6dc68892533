#pragma once
// The DOS services the viewer's features call (files, directory search,
// drives, the date, program execution), the printer BIOS and the expanded
// memory manager. Each group is a typed interface with a host implementation
// and a model for tests. Results are values or DOS error codes, never
// registers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Error codes as DOS reports them (the extended error numbers).
enum class DosError : std::uint16_t {
  kNone = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kBadEnvironment = 10,
  kBadFormat = 11,
  kInvalidDrive = 15,
  kNoMoreFiles = 18,
  kNotReady = 21,       // the device is not ready (printer off line, no medium)
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kFileExists = 80,     // create-new found the name taken
};

// A value, or the error DOS answered instead.
template <typename T>
struct DosResult {
  T value{};                        // meaningful only when ok()
  DosError error = DosError::kNone;  // kNone on success
  bool ok() const { return error == DosError::kNone; }
  static DosResult Fail(DosError e) { return DosResult{T{}, e}; }
};

using DosHandle = std::uint16_t;

// File attribute bits.
namespace dos_attr {
inline constexpr std::uint8_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08, kDirectory = 0x10,
                              kArchive = 0x20;
inline constexpr std::uint8_t kAnyAttribute = kReadOnly | kHidden | kSystem | kDirectory | kArchive | kVolume;
}  // namespace dos_attr

enum class DosAccess : std::uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };  // open mode (3Dh, AL)
enum class DosSeekFrom : std::uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };   // 42h, AL

// A directory entry as find-first reports it.
struct DosDirEntry {
  std::uint8_t attributes = 0;  // dos_attr bits
  std::uint16_t time = 0;       // packed: hours << 11 | minutes << 5 | seconds / 2
  std::uint16_t date = 0;       // packed: (year - 1980) << 9 | month << 5 | day
  std::uint32_t size = 0;       // bytes
  std::string name;             // the entry's own name, without directory
};

struct DosDate {
  std::uint16_t year = 1980;  // 1980..2099
  std::uint8_t month = 1;     // 1..12
  std::uint8_t day = 1;       // 1..31
  std::uint8_t weekday = 2;   // 0 Sunday .. 6 Saturday
};

// Unpacks the day and month of a packed DOS date.
inline std::uint8_t PackedDay(std::uint16_t date) { return date & 0x1F; }
inline std::uint8_t PackedMonth(std::uint16_t date) { return (date >> 5) & 0x0F; }
inline std::uint16_t PackDate(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

// File handles (21h functions 3Ch..46h), also for the device LPT1, which
// Open and Create reach by that name, in raw mode (every byte unchanged).
// Closing an LPT1 handle (a duplicate too, so Duplicate then Close flushes)
// ends the print job; when the printer reports a failure there, Close
// answers kWriteFault and DeviceReport gives the text. No call on a device,
// a pipe or LPT1 waits long: a write that the destination takes nothing of
// in time answers kNotReady (try again), and a close of LPT1 whose job has
// not ended yet answers kNotReady and leaves the handle open (close it
// again). The device
// "EMMXXXX0" opens exactly when an expanded memory manager is installed.
// DOS's own handles 0..4 are taken; at most kMaxHandles are open at once.
class DosFiles {
 public:
  static constexpr int kMaxHandles = 20;  // per process, the standard five included
  virtual ~DosFiles() = default;
  virtual DosResult<DosHandle> Open(std::string_view path, DosAccess access) = 0;        // 3Dh
  virtual DosResult<DosHandle> Create(std::string_view path, std::uint8_t attributes) = 0;  // 3Ch: create or truncate
  // 5Bh: creates a file that is not there yet; kFileExists when the name is
  // taken by anything (a file, a directory, a link), which it leaves alone.
  virtual DosResult<DosHandle> CreateNew(std::string_view path, std::uint8_t attributes) = 0;
  // Opens for writing with the file pointer at the end (the runtime's append).
  virtual DosResult<DosHandle> OpenForAppend(std::string_view path) = 0;
  // Bytes read; fewer than asked at the end of the file, 0 past it.
  virtual DosResult<std::uint32_t> Read(DosHandle handle, std::span<std::uint8_t> into) = 0;  // 3Fh
  // Bytes written; fewer than given when the disk is full. Zero bytes at the
  // file pointer cut the file there, as DOS does.
  virtual DosResult<std::uint32_t> Write(DosHandle handle, std::span<const std::uint8_t> bytes) = 0;  // 40h
  virtual DosResult<std::uint32_t> Seek(DosHandle handle, std::int32_t offset, DosSeekFrom from) = 0;  // 42h: new position
  virtual DosError Close(DosHandle handle) = 0;                                                         // 3Eh
  virtual DosResult<DosHandle> Duplicate(DosHandle handle) = 0;                                         // 45h
  virtual DosError Delete(std::string_view path) = 0;                                                   // 41h
  virtual DosResult<std::uint8_t> GetAttributes(std::string_view path) = 0;                             // 4300h
  virtual DosError SetAttributes(std::string_view path, std::uint8_t attributes) = 0;                   // 4301h
  // The first entry matching path (no wildcards needed here) whose
  // attributes are allowed by the mask (4Eh).
  virtual DosResult<DosDirEntry> FindFirst(std::string_view path, std::uint8_t attributeMask) = 0;
  // The printer's failure text from the last LPT1 job end, empty when it went well.
  virtual std::string DeviceReport() { return {}; }
  // The path as the disk spells it. DOS names are case-blind: each part is
  // matched without regard to case, its exact spelling first; the error is
  // DOS's when no entry matches. Here: the path as it stands, when it names
  // an entry (a disk whose names have one case only).
  virtual DosResult<std::string> SpelledOnDisk(std::string_view path) {
    const DosResult<DosDirEntry> entry = FindFirst(path, dos_attr::kAnyAttribute);
    if (!entry.ok()) return DosResult<std::string>::Fail(entry.error);
    return {std::string(path), DosError::kNone};
  }
  // IOCTL 4400h: the device information word; kIsDevice set for a device
  // (LPT1, a FIFO, a terminal), clear for a file on a disk. Reads nothing
  // and writes nothing.
  static constexpr std::uint16_t kIsDevice = 0x80;
  virtual DosResult<std::uint16_t> DeviceInfo(DosHandle handle) = 0;
  // 60h: the full name of an existing file as the file system knows it
  // (through a symbolic link: the file the link leads to).
  virtual DosResult<std::string> TrueName(std::string_view path) = 0;
};

// Drives, directories, the date, the environment's neighbours (21h 0Eh, 19h,
// 1Bh, 1Ch, 2Ah, 36h, 3Bh, 47h).
class DosDisks {
 public:
  virtual ~DosDisks() = default;
  virtual char CurrentDrive() = 0;                       // 19h: 'A'..'Z'
  virtual DosError SelectDrive(char letter) = 0;         // 0Eh
  // 47h: the current directory of a drive (0 the current one, 1 = A, or its
  // letter), without the drive and the leading separator, "\" separated.
  virtual DosResult<std::string> CurrentDirectory(char drive) = 0;
  virtual DosError ChangeDirectory(std::string_view path) = 0;  // 3Bh
  // 1Bh: the media descriptor byte of the current drive (F8h a fixed disk);
  // empty when the drive gives none.
  virtual std::optional<std::uint8_t> MediaDescriptor() = 0;
  // 36h: free bytes on the drive (1 = A, 0 the current one), capped at what
  // a signed 32-bit number holds; -1 for an invalid drive.
  virtual std::int32_t FreeBytes(std::uint8_t drive) = 0;
  // The same for the drive that holds path (its own drive, else the current one).
  virtual std::int32_t FreeBytesFor(std::string_view path) = 0;
  virtual DosDate Today() = 0;  // 2Ah
};

// Load and execute (4B00h). The command tail is at most 126 characters; the
// two file control blocks are filled from its first two words by 2901h.
class DosPrograms {
 public:
  virtual ~DosPrograms() = default;
  // Runs the program with the terminal handed over; kNone when it ran
  // (whatever its own exit code), else the DOS error code.
  virtual DosError Execute(std::string_view programPath, std::string_view commandTail) = 0;
  // The name a program's name (code page 437 text) has on the disk the
  // programs are looked for on; here the name as it stands.
  virtual std::string ProgramName(std::string_view name) { return std::string(name); }
};

// Printer BIOS (17h function 02h). Status bits: 80h not busy, 40h
// acknowledge, 20h out of paper, 10h selected, 08h I/O error, 01h time out.
namespace printer_status {
inline constexpr std::uint8_t kNotBusy = 0x80, kAcknowledge = 0x40, kPaperOut = 0x20, kSelected = 0x10,
                              kIoError = 0x08, kTimeOut = 0x01;
}
class PrinterBios {
 public:
  virtual ~PrinterBios() = default;
  // The status byte of printer 0..2; empty when the BIOS has no such port.
  virtual std::optional<std::uint8_t> Status(std::uint8_t printer) = 0;
  // Why the last status was not ready, in words; empty when nothing is known.
  virtual std::string StatusReason(std::uint8_t) { return {}; }
  // Function 01h, initialise the port: the job in progress is dropped at once.
  virtual void Initialize(std::uint8_t) {}
};

// The expanded memory manager (67h), present when the device "EMMXXXX0"
// opens. Status codes are the LIM ones: 00h success, 80h software error,
// 83h invalid handle, 87h/88h not enough pages, 8Ah logical page out of
// range, 8Ch/8Dh/8Eh page map save area errors.
using EmsStatus = std::uint8_t;
inline constexpr EmsStatus kEmsOk = 0x00;
template <typename T>
struct EmsResult {
  T value{};               // meaningful only when ok()
  EmsStatus status = kEmsOk;
  bool ok() const { return status == kEmsOk; }
};
class ExpandedMemory {
 public:
  virtual ~ExpandedMemory() = default;
  static constexpr std::uint32_t kPageBytes = 16384;
  virtual EmsResult<std::uint16_t> PageFrame() = 0;         // 41h: segment of the page frame
  virtual std::uint16_t FreePages() = 0;                     // 42h: unallocated pages
  virtual EmsResult<std::uint16_t> Allocate(std::uint16_t pages) = 0;  // 43h: the handle
  virtual EmsStatus Map(std::uint16_t handle, std::uint16_t logicalPage, std::uint8_t physicalPage) = 0;  // 44h
  virtual EmsStatus Release(std::uint16_t handle) = 0;      // 45h
  virtual EmsStatus SavePageMap(std::uint16_t handle) = 0;  // 47h
  virtual EmsStatus RestorePageMap(std::uint16_t handle) = 0;  // 48h
  // The 16 KB of physical page 0..3 of the frame as mapped now; empty when
  // nothing is mapped there.
  virtual std::span<std::uint8_t> FramePage(std::uint8_t physicalPage) = 0;
};

// Resizing the program's memory block (4Ah) around a program run: the
// memory of the viewer's region given to the host while the program runs,
// and taken back afterwards. The span is whole pages.
class DosMemory {
 public:
  virtual ~DosMemory() = default;
  // A block of whole pages of its own, zero-filled, at least the bytes asked
  // for (48h); empty when there is no memory for it.
  virtual std::span<std::uint8_t> Allocate(std::size_t bytes) = 0;
  // Frees a block Allocate gave (49h), shrunk or not.
  virtual void Release(std::span<std::uint8_t> block) = 0;
  // Afterwards the bytes may not be touched and their contents are gone;
  // false (and nothing changed) when the host refuses.
  virtual bool Shrink(std::span<std::uint8_t> block) = 0;
  // Makes the bytes usable again, contents undefined; false when the host
  // refuses, and then the viewer cannot go on.
  virtual bool Grow(std::span<std::uint8_t> block) = 0;
};

// The DOS side of the machine, one reference per service group.
struct Dos {
  DosFiles& files;
  DosDisks& disks;
  DosPrograms& programs;
  PrinterBios& printer;
  ExpandedMemory* ems;  // null when no expanded memory manager is installed
  DosMemory& memory;    // the program's memory block
};
