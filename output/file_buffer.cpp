/*
 * Gathers bytes and passes them to DOS in blocks; after a failed or short write, later flushes
 * drop their bytes unwritten.
 */
#include "output/file_buffer.h"

void FileBuffer::Put(std::uint8_t ch) {
  if (used_ == bytes_.size()) Flush();
  bytes_[used_++] = ch;
}

void FileBuffer::Put(std::string_view bytes) {
  for (char c : bytes) Put(static_cast<std::uint8_t>(c));
}

bool FileBuffer::Flush() {
  if (used_ > 0 && !failed_) {
    const DosResult<std::uint32_t> written = files_.Write(handle_, std::span<const std::uint8_t>(bytes_.data(), used_));
    if (written.ok()) written_ += written.value;
    if (!written.ok() || written.value != used_) failed_ = true;
  }
  // Emptied even after a failure, so that Put has room again.
  used_ = 0;
  return !failed_;
}
