#pragma once
// A DOS file written through a 1024-byte output buffer, one character at a
// time, that remembers whether a write has failed.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/dos.h"

inline constexpr std::size_t kFileBufferBytes = 1024;

class FileBuffer {
 public:
  FileBuffer(DosFiles& files, DosHandle handle) : files_(files), handle_(handle) {}

  void Put(std::uint8_t ch);           // buffered; a full buffer goes to the file first
  void Put(std::string_view bytes);
  bool Flush();                        // the buffer to the file; false once any write failed
  void Discard() { used_ = 0; }        // drops what is buffered
  bool failed() const { return failed_; }
  std::uint64_t written() const { return written_; }  // bytes the file has taken

 private:
  DosFiles& files_;
  DosHandle handle_;
  std::array<std::uint8_t, kFileBufferBytes> bytes_{};  // waiting to be written
  std::size_t used_ = 0;                                 // bytes of bytes_ in use
  bool failed_ = false;                                  // a write gave an error or fell short
  std::uint64_t written_ = 0;                            // bytes the file took so far
};
