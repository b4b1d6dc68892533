#pragma once
// What a DOS handle reaches: a file of the host or of the model, or one of
// the devices. The handle table checks the handle and its access before it
// asks; these do the rest. A file its last holder lets go of without Close
// is closed then.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/dos.h"

class DosOpenFile {
 public:
  virtual ~DosOpenFile() = default;
  virtual DosResult<std::uint32_t> Read(std::span<std::uint8_t> into) = 0;
  virtual DosResult<std::uint32_t> Write(std::span<const std::uint8_t> bytes) = 0;
  virtual DosResult<std::uint32_t> Seek(std::int32_t offset, DosSeekFrom from) = 0;
  // This handle's end; the others that reach the same file stay open.
  virtual DosError Close() = 0;
  // What a second handle to the same file reaches, with the same file
  // pointer; null when the host has nothing left to give it.
  virtual std::shared_ptr<DosOpenFile> Duplicate() = 0;
  // Whether it is a device (LPT1, a FIFO, a terminal) rather than a file on
  // a disk: IOCTL 4400h's kIsDevice.
  virtual bool IsDevice() const = 0;
};
