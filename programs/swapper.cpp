/*
 * Stores the viewer's region in expanded memory or a file, runs a program without it and brings it
 * back. PrepareSwap reserves the store and notes it in state_, RunSwappedOut does the swap,
 * ReleaseSwap frees the store. Since state_ lies inside the region, RunSwappedOut copies what it
 * needs into core_ before the memory goes. Copying either way counts core_.remaining down from
 * core_.size; size less remaining is the offset of the next part. A failure before the memory is
 * gone leaves the viewer resident; one while bringing it back ends the process.
 */
#include "programs/swapper.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii_case.h"

namespace {

constexpr std::uint16_t kNoEmsHandle = 0xFFFF;
constexpr std::uint8_t kSwapFileAttributes = dos_attr::kHidden | dos_attr::kSystem;
constexpr std::uint16_t kSwapOutFailed = 1;
constexpr const char* kEmsDeviceName = "EMMXXXX0";

// Why the viewer ends when it cannot be brought back, for the reader.
constexpr const char* kEmsSwapInFailed = "expanded memory failed while the viewer was brought back (exit 253)";
constexpr const char* kFileSwapInFailed = "the swap file could not be read back (exit 254)";
constexpr const char* kRegrowFailed = "the host refused the viewer's memory back after the program (exit 255)";

}  // namespace

Swapper::~Swapper() {
  ReleaseSwap();
  *alive_ = false;
}

void Swapper::InitSwapper() {
  state_.useEms = true;
  // The lambda holds its own share of alive_, so it can test the flag without touching a destroyed
  // object.
  process_.AddExitHandler([this, alive = alive_] {
    if (*alive) SwapExitHandler();
  });
}

void Swapper::SwapExitHandler() { ReleaseSwap(); }

SwapHooks Swapper::Hooks() {
  SwapHooks hooks;
  hooks.prepareSwap = [this](const std::uint8_t* end, std::string_view name) { return PrepareSwap(end, name); };
  hooks.runSwappedOut = [this](std::string_view path, std::string_view tail) { return RunSwappedOut(path, tail); };
  hooks.releaseSwap = [this] { ReleaseSwap(); };
  hooks.regionEnd = [this] { return region_.Bytes().data() + region_.Bytes().size(); };
  return hooks;
}

std::int32_t Swapper::SwapRegionSize(const std::uint8_t* regionEnd) {
  return static_cast<std::int32_t>(regionEnd - region_.Bytes().data());
}

// A successful open of the driver's device name shows that it is there; the handle has no further
// use. PrepareSwap makes this test, with its null check, before the methods that dereference ems
// unchecked.
bool Swapper::EmsPresent() {
  if (dos_.ems == nullptr) return false;
  const DosResult<DosHandle> device = dos_.files.Open(kEmsDeviceName, DosAccess::kReadWrite);
  if (!device.ok()) return false;
  dos_.files.Close(device.value);
  return true;
}

std::uint16_t Swapper::EmsPageFrame() {
  const EmsResult<std::uint16_t> frame = dos_.ems->PageFrame();
  return frame.ok() ? frame.value : 0;
}

std::uint16_t Swapper::EmsAllocate(std::uint16_t pages) {
  const EmsResult<std::uint16_t> handle = dos_.ems->Allocate(pages);
  return handle.ok() ? handle.value : kNoEmsHandle;
}

void Swapper::EmsRelease(std::uint16_t handle) { dos_.ems->Release(handle); }

// Drives count from 1: PrepareSwap passes the letter C as 67 - 64 = 3.
std::int32_t Swapper::DriveFreeBytes(std::uint8_t drive) { return dos_.disks.FreeBytes(drive); }

bool Swapper::CreateSwapFile() {
  // Never over an entry that is there (it may be another run's swap file),
  // nor through a link: the file is made new or not at all.
  const DosResult<DosHandle> handle = dos_.files.CreateNew(state_.swapFilePath.view(), kSwapFileAttributes);
  if (!handle.ok()) return false;
  state_.swapFileHandle = handle.value;
  // A signal ends the process without the exit handlers: it deletes the file.
  process_.SetSignalEndRemoval(state_.swapFilePath.view());
  return true;
}

// Closes the file and clears its hidden and system attributes before deleting it. The name
// registered for a signal is replaced last, so until the delete is done a signal still finds it.
void Swapper::DeleteFile(DosHandle handle, std::string_view path) {
  dos_.files.Close(handle);
  dos_.files.SetAttributes(path, 0);
  dos_.files.Delete(path);
  process_.SetSignalEndRemoval({});
}

void Swapper::DeleteSwapFile() { DeleteFile(state_.swapFileHandle, state_.swapFilePath.view()); }

// True leaves exactly one of emsReady and diskReady set. A store still reserved must go through
// ReleaseSwap first, or the call is refused and that store stays as it was.
bool Swapper::PrepareSwap(const std::uint8_t* regionEnd, std::string_view fileName) {
  if (state_.emsReady || state_.diskReady) return false;
  state_.swapSize = SwapRegionSize(regionEnd);
  if (state_.swapSize <= 0) return false;

  if (state_.useEms && EmsPresent()) {
    // Rounds up to whole pages: with pages of 16384 bytes, a region of 40000 needs (40000 + 16383)
    // / 16384 = 3.
    const std::uint32_t pages = (static_cast<std::uint32_t>(state_.swapSize) + ExpandedMemory::kPageBytes - 1) /
                                ExpandedMemory::kPageBytes;
    state_.emsHandle = pages < kNoEmsHandle ? EmsAllocate(static_cast<std::uint16_t>(pages)) : kNoEmsHandle;
    if (state_.emsHandle != kNoEmsHandle) {
      state_.emsPages = static_cast<std::uint16_t>(pages);
      state_.emsFrame = EmsPageFrame();
      if (state_.emsFrame != 0) {
        state_.emsReady = true;
        return true;
      }
      // Without a page frame the pages cannot be reached, so they go back before the file is
      // tried.
      EmsRelease(state_.emsHandle);
    }
  }

  if (fileName.empty() || fileName.size() > String255::capacity()) return false;
  state_.swapFilePath.Assign(fileName);
  // The free space of the drive that holds the file: its own drive letter,
  // else (a host path) the file system of its directory.
  const std::int32_t freeBytes =
      fileName.size() >= 2 && fileName[1] == ':'
          ? DriveFreeBytes(static_cast<std::uint8_t>(UpperCasedChar(fileName[0]) - 64))
          : dos_.disks.FreeBytesFor(fileName);
  // The space is tested first, so no file is created when it could not hold the region. A negative
  // count fails too, because swapSize is above zero here.
  state_.diskReady = freeBytes > state_.swapSize && CreateSwapFile();
  return state_.diskReady;
}

// Maps one logical page after another into frame page 0 and fills it; 40000 bytes in pages of
// 16384 go as 16384, 16384 and 7232. Each way out after the save restores the page map, so another
// user of the frame finds its own pages there.
bool Swapper::SwapOutToEms() {
  ExpandedMemory& ems = *dos_.ems;
  const std::span<std::uint8_t> region = region_.Bytes();
  ems.SavePageMap(core_.emsHandle);
  for (std::uint16_t page = 0; core_.remaining > 0; ++page) {
    if (ems.Map(core_.emsHandle, page, 0) != kEmsOk) {
      ems.RestorePageMap(core_.emsHandle);
      return false;
    }
    const std::span<std::uint8_t> frame = ems.FramePage(0);
    const std::size_t part = std::min<std::size_t>(ExpandedMemory::kPageBytes, core_.remaining);
    if (frame.size() < part) {
      ems.RestorePageMap(core_.emsHandle);
      return false;
    }
    std::memcpy(frame.data(), region.data() + (core_.size - core_.remaining), part);
    core_.remaining -= static_cast<std::int32_t>(part);
  }
  ems.RestorePageMap(core_.emsHandle);
  core_.mode = SwapMode::kEms;
  return true;
}

bool Swapper::SwapOutToFile() {
  DosFiles& files = dos_.files;
  const std::span<std::uint8_t> region = region_.Bytes();
  // An earlier swap with the same prepared file leaves the position past its data, so each copy
  // starts by going back to the beginning.
  if (!files.Seek(core_.fileHandle, 0, DosSeekFrom::kStart).ok()) return false;
  while (core_.remaining > 0) {
    const std::size_t part = std::min<std::size_t>(kFilePartBytes, core_.remaining);
    const DosResult<std::uint32_t> written =
        files.Write(core_.fileHandle, region.subspan(core_.size - core_.remaining, part));
    // A short write, as on a full disk, counts as a failure; the region has only been read so far
    // and is still whole.
    if (!written.ok() || written.value != part) return false;
    core_.remaining -= static_cast<std::int32_t>(part);
  }
  // Closing a duplicate puts the written data on the disk.
  const DosResult<DosHandle> duplicate = files.Duplicate(core_.fileHandle);
  // The original handle stays open for the swap-in, and a failed duplicate does not fail the swap.
  if (duplicate.ok()) files.Close(duplicate.value);
  core_.mode = SwapMode::kFile;
  return true;
}

void Swapper::SwapInFromEms() {
  ExpandedMemory& ems = *dos_.ems;
  const std::span<std::uint8_t> region = region_.Bytes();
  ems.SavePageMap(core_.emsHandle);
  for (std::uint16_t page = 0; core_.remaining > 0; ++page) {
    // A mapping error becomes an empty span, so the one length test below catches it as well:
    // inside the loop part is at least 1.
    const std::span<std::uint8_t> frame =
        ems.Map(core_.emsHandle, page, 0) == kEmsOk ? ems.FramePage(0) : std::span<std::uint8_t>();
    const std::size_t part = std::min<std::size_t>(ExpandedMemory::kPageBytes, core_.remaining);
    if (frame.size() < part) process_.ExitImmediately(kEmsSwapInFailedExit, kEmsSwapInFailed);
    std::memcpy(region.data() + (core_.size - core_.remaining), frame.data(), part);
    core_.remaining -= static_cast<std::int32_t>(part);
  }
  ems.RestorePageMap(core_.emsHandle);
}

void Swapper::SwapInFromFile() {
  DosFiles& files = dos_.files;
  const std::span<std::uint8_t> region = region_.Bytes();
  if (!files.Seek(core_.fileHandle, 0, DosSeekFrom::kStart).ok()) {
    process_.ExitImmediately(kFileSwapInFailedExit, kFileSwapInFailed);
  }
  while (core_.remaining > 0) {
    const std::size_t part = std::min<std::size_t>(kFilePartBytes, core_.remaining);
    const DosResult<std::uint32_t> read =
        files.Read(core_.fileHandle, region.subspan(core_.size - core_.remaining, part));
    // A short read is as fatal as an error, since the region would be left partly undefined with
    // no other copy in memory.
    if (!read.ok() || read.value != part) process_.ExitImmediately(kFileSwapInFailedExit, kFileSwapInFailed);
    core_.remaining -= static_cast<std::int32_t>(part);
  }
}

std::uint16_t Swapper::RunSwappedOut(std::string_view path, std::string_view tail) {
  // Stands until Execute replaces it, so every early return below reports that the program was not
  // run.
  core_.result = kSwapOutFailed;
  core_.size = std::min<std::int32_t>(state_.swapSize, static_cast<std::int32_t>(region_.Bytes().size()));
  core_.emsHandle = state_.emsHandle;
  core_.emsPages = state_.emsPages;
  core_.fileHandle = state_.swapFileHandle;
  core_.emsReady = state_.emsReady;
  core_.diskReady = state_.diskReady;
  core_.swapFilePath = state_.swapFilePath;
  // The tail and the path are copied because the caller's text may itself lie in the region.
  // Characters of the tail past the limit are cut off, while a path that is too long stops the
  // swap.
  core_.commandTail.Assign(tail.substr(0, kMaxCommandTail));
  core_.remaining = core_.size;
  if (!core_.programPath.Assign(path)) return core_.result;

  bool out = false;
  if (core_.emsReady) {
    out = SwapOutToEms();
  } else if (core_.diskReady) {
    out = SwapOutToFile();
  }
  if (!out) return core_.result;

  // From here until the swap-in is complete, only the core block is used.
  if (!region_.GiveBack()) return core_.result;
  // Set only once the memory is really gone: ReleaseSwap takes it as the sign to use the copies in
  // core_ instead of state_.
  core_.swappedOut = true;
  try {
    const DosError error = dos_.programs.Execute(core_.programPath.view(), core_.commandTail.view());
    core_.result = static_cast<std::uint16_t>(error);
  } catch (...) {
    // Whatever unwinds from here on reaches code that uses the region.
    SwapIn();
    throw;
  }
  SwapIn();
  return core_.result;
}

void Swapper::SwapIn() {
  if (!region_.TakeBack()) process_.ExitImmediately(kRegrowFailedExit, kRegrowFailed);
  core_.remaining = core_.size;
  if (core_.mode == SwapMode::kFile) {
    SwapInFromFile();
  } else {
    SwapInFromEms();
  }
  // Cleared last, because state_ can be read again only when its bytes are back.
  core_.swappedOut = false;
}

void Swapper::ReleaseSwap() {
  // At an end of the process while the region is out, the swap state is not
  // there to read: the core block's copies say what to give back.
  if (core_.swappedOut) {
    if (core_.emsReady) {
      EmsRelease(core_.emsHandle);
    } else if (core_.diskReady) {
      DeleteFile(core_.fileHandle, core_.swapFilePath.view());
    }
    // With both flags down, a second release while the region is still out frees nothing twice.
    core_.emsReady = core_.diskReady = false;
    return;
  }
  if (state_.emsReady) {
    EmsRelease(state_.emsHandle);
    // Clearing the flag makes a repeated call harmless and lets PrepareSwap reserve a new store.
    state_.emsReady = false;
  } else if (state_.diskReady) {
    DeleteSwapFile();
    state_.diskReady = false;
  }
}
