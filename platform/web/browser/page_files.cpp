/*
 * Follows a file from its opening for writing to its download. The opening and creating methods
 * pass their result through Writing, which notes the path under the handle; Close moves the path
 * to written_, and OfferWrittenFiles empties that set. Writes go through files_ but the contents
 * are read from disks_, so both must stand for the same disk.
 */
#include "platform/web/browser/page_files.h"

#include "platform/web/browser/page_bridge.h"

namespace {

// The name a download gets: the last part of the DOS path.
std::string DownloadName(const std::string& path) {
  // "C:\OUT\A.TXT" and "C:A.TXT" both give "A.TXT".
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

DosResult<DosHandle> DownloadingFiles::Writing(DosResult<DosHandle> opened, std::string_view path) {
  // A failed open notes nothing, since its value is no handle to close later.
  if (opened.ok()) writing_[opened.value] = std::string(path);
  return opened;
}

DosResult<DosHandle> DownloadingFiles::Open(std::string_view path, DosAccess access) {
  DosResult<DosHandle> opened = files_.Open(path, access);
  return access == DosAccess::kRead ? opened : Writing(opened, path);
}

DosResult<DosHandle> DownloadingFiles::Create(std::string_view path, std::uint8_t attributes) {
  return Writing(files_.Create(path, attributes), path);
}

DosResult<DosHandle> DownloadingFiles::CreateNew(std::string_view path, std::uint8_t attributes) {
  return Writing(files_.CreateNew(path, attributes), path);
}

DosResult<DosHandle> DownloadingFiles::OpenForAppend(std::string_view path) {
  return Writing(files_.OpenForAppend(path), path);
}

DosError DownloadingFiles::Close(DosHandle handle) {
  if (auto it = writing_.find(handle); it != writing_.end()) {
    // A set, so a file written twice between two offers is downloaded once.
    written_.insert(it->second);
    writing_.erase(it);
  }
  return files_.Close(handle);
}

void DownloadingFiles::OfferWrittenFiles() {
  for (const std::string& path : written_) {
    // LPT1 and the other devices are no files of the disk.
    if (const std::optional<std::string> bytes = disks_.Contents(path)) {
      page::OfferDownload(DownloadName(path),
                          {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    }
  }
  written_.clear();
}
