#pragma once
// The files the viewer writes in a page. DOS's disk is the model disk in
// memory, and a file the viewer writes there (send to file) is offered as a
// download once it is complete: at the next wait for a key, if it is still
// there then (a send cancelled with Esc deletes its file first).

#include <map>
#include <set>
#include <string>

#include "platform/dos.h"
#include "platform/model/model_file_system.h"

// DOS files over the model disk that remember which files were written.
class DownloadingFiles : public DosFiles {
 public:
  DownloadingFiles(DosFiles& files, ModelFileSystem& disks) : files_(files), disks_(disks) {}

  // Offers every file written and closed since the last call that still exists.
  void OfferWrittenFiles();

  DosResult<DosHandle> Open(std::string_view path, DosAccess access) override;
  DosResult<DosHandle> Create(std::string_view path, std::uint8_t attributes) override;
  DosResult<DosHandle> CreateNew(std::string_view path, std::uint8_t attributes) override;
  DosResult<DosHandle> OpenForAppend(std::string_view path) override;
  DosResult<std::uint32_t> Read(DosHandle handle, std::span<std::uint8_t> into) override { return files_.Read(handle, into); }
  DosResult<std::uint32_t> Write(DosHandle handle, std::span<const std::uint8_t> bytes) override {
    return files_.Write(handle, bytes);
  }
  DosResult<std::uint32_t> Seek(DosHandle handle, std::int32_t offset, DosSeekFrom from) override {
    return files_.Seek(handle, offset, from);
  }
  DosError Close(DosHandle handle) override;
  DosResult<DosHandle> Duplicate(DosHandle handle) override { return files_.Duplicate(handle); }
  DosError Delete(std::string_view path) override { return files_.Delete(path); }
  DosResult<std::uint8_t> GetAttributes(std::string_view path) override { return files_.GetAttributes(path); }
  DosError SetAttributes(std::string_view path, std::uint8_t attributes) override {
    return files_.SetAttributes(path, attributes);
  }
  DosResult<DosDirEntry> FindFirst(std::string_view path, std::uint8_t attributeMask) override {
    return files_.FindFirst(path, attributeMask);
  }
  std::string DeviceReport() override { return files_.DeviceReport(); }
  DosResult<std::uint16_t> DeviceInfo(DosHandle handle) override { return files_.DeviceInfo(handle); }
  DosResult<std::string> TrueName(std::string_view path) override { return files_.TrueName(path); }
  DosResult<std::string> SpelledOnDisk(std::string_view path) override { return files_.SpelledOnDisk(path); }

 private:
  DosResult<DosHandle> Writing(DosResult<DosHandle> opened, std::string_view path);
  DosFiles& files_;
  ModelFileSystem& disks_;
  std::map<DosHandle, std::string> writing_;  // open for writing: handle and path
  std::set<std::string> written_;             // closed since the last offer
};
