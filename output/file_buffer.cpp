#include "output/file_buffer.h"

void FileBuffer::Put(std::uint8_t ch) {
  if (used_ == bytes_.size()) Flush();
  bytes_[used_++] = ch;
}

void FileBuffer::Put(std::string_view bytes) {
  for (char c : bytes) Put(static_cast<std::uint8_t>(c));
}

bool FileBuffer::Flush() {
  std::size_t done = 0;
  while (done < used_ && !failed_ && !cancelled_) {
    const DosResult<std::uint32_t> written =
        files_.Write(handle_, std::span<const std::uint8_t>(bytes_.data() + done, used_ - done));
    if (written.ok() && written.value > 0) {
      written_ += written.value;
      done += written.value;
    } else if (written.error == DosError::kNotReady && keepWaiting_) {
      if (!keepWaiting_()) cancelled_ = true;
    } else {
      failed_ = true;  // an error, or a disk that took nothing: full
    }
  }
  used_ = 0;
  return !failed_ && !cancelled_;
}
