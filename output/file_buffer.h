#pragma once
// A DOS file written through a 1024-byte output buffer, one character at a
// time, that remembers whether a write has failed. A destination that takes
// nothing for a while (a FIFO, a terminal) is written to again after each
// short wait, as long as the one who waits still wants to.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/dos.h"

inline constexpr std::size_t kFileBufferBytes = 1024;

class FileBuffer {
 public:
  // keepWaiting is asked after each wait in which the file took nothing;
  // false gives up (the buffer is then cancelled). None: such a wait fails.
  FileBuffer(DosFiles& files, DosHandle handle, std::function<bool()> keepWaiting = {})
      : files_(files), handle_(handle), keepWaiting_(std::move(keepWaiting)) {}

  void Put(std::uint8_t ch);           // buffered; a full buffer goes to the file first
  void Put(std::string_view bytes);
  bool Flush();                        // the buffer to the file; false once any write failed or was given up
  void Discard() { used_ = 0; }        // drops what is buffered
  bool failed() const { return failed_; }
  bool cancelled() const { return cancelled_; }  // a wait was given up
  std::uint64_t written() const { return written_; }  // bytes the file has taken

 private:
  DosFiles& files_;
  DosHandle handle_;
  std::function<bool()> keepWaiting_;                    // asked while the file takes nothing
  std::array<std::uint8_t, kFileBufferBytes> bytes_{};  // waiting to be written
  std::size_t used_ = 0;                                 // bytes of bytes_ in use
  bool failed_ = false;                                  // a write gave an error or fell short
  bool cancelled_ = false;                               // the wait for the file was given up
  std::uint64_t written_ = 0;                            // bytes the file took so far
};
