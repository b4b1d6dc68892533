/*
 * Tracks who holds each page of expanded memory and what the page frame shows. Allocate marks free
 * storage pages with a handle and lists them in that handle's record; Map looks a logical page up
 * in that list and enters the storage page in the frame map; FramePage turns a frame entry into
 * bytes through PageBytes. Release undoes all three. UseStorage and UsePages start the books
 * afresh, so handles given out earlier no longer hold anything.
 */
#include "platform/lim_ems.h"

#include <algorithm>

LimEms::LimEms(std::span<std::uint8_t> storage, std::uint16_t frameSegment) : frameSegment_(frameSegment) {
  UseStorage(storage);
}

void LimEms::UseStorage(std::span<std::uint8_t> storage) {
  storage_ = storage;
  // Page numbers and counts are 16 bits wide, so 65536 pages would read as 0 in TotalPages. A tail
  // shorter than a page is left out.
  owner_.assign(std::min<std::size_t>(storage.size() / kPageBytes, 0xFFFF), 0);
  handles_.assign(kMaxHandles + 1, HandleRecord{});
  handles_[0].open = true;  // the system handle, never given out
  frame_.fill(-1);
}

void LimEms::UsePages(std::size_t count) {
  // With no storage here the default PageBytes has nothing to slice, so an owner that calls this
  // must override it.
  storage_ = {};
  owner_.assign(std::min<std::size_t>(count, 0xFFFF), 0);
  handles_.assign(kMaxHandles + 1, HandleRecord{});
  handles_[0].open = true;
  frame_.fill(-1);
}

std::span<std::uint8_t> LimEms::PageBytes(std::uint8_t, std::uint16_t page) {
  return storage_.subspan(static_cast<std::size_t>(page) * kPageBytes, kPageBytes);
}

EmsResult<std::uint16_t> LimEms::PageFrame() { return {frameSegment_, kEmsOk}; }

std::uint16_t LimEms::FreePages() {
  return static_cast<std::uint16_t>(std::count(owner_.begin(), owner_.end(), std::uint16_t{0}));
}

std::uint16_t LimEms::OpenHandles() const {
  return static_cast<std::uint16_t>(
      std::count_if(handles_.begin() + 1, handles_.end(), [](const HandleRecord& h) { return h.open; }));
}

LimEms::HandleRecord* LimEms::Find(std::uint16_t handle) {
  if (handle == 0 || handle >= handles_.size() || !handles_[handle].open) return nullptr;
  return &handles_[handle];
}

EmsResult<std::uint16_t> LimEms::Allocate(std::uint16_t pages) {
  if (pages == 0) return {0, ems_status::kZeroPages};
  // With 8 pages of which 3 are free, asking for 9 fails here and asking for 5 fails at the next
  // check. Nothing is changed until every check has passed.
  if (pages > TotalPages()) return {0, ems_status::kMorePagesThanExist};
  if (pages > FreePages()) return {0, ems_status::kNotEnoughFreePages};
  auto free = std::find_if(handles_.begin() + 1, handles_.end(), [](const HandleRecord& h) { return !h.open; });
  if (free == handles_.end()) return {0, ems_status::kNoMoreHandles};
  const auto handle = static_cast<std::uint16_t>(free - handles_.begin());
  free->open = true;
  free->pages.clear();
  free->saved.reset();
  // Takes the lowest free pages, which need not be adjacent; a page's place in the list is its
  // logical number.
  for (std::uint16_t page = 0; page < owner_.size() && free->pages.size() < pages; ++page) {
    if (owner_[page] == 0) {
      owner_[page] = handle;
      free->pages.push_back(page);
    }
  }
  return {handle, kEmsOk};
}

EmsStatus LimEms::Map(std::uint16_t handle, std::uint16_t logicalPage, std::uint8_t physicalPage) {
  HandleRecord* record = Find(handle);
  if (record == nullptr) return ems_status::kInvalidHandle;
  if (physicalPage >= kPhysicalPages) return ems_status::kPhysicalPageOutOfRange;
  // Tested before the range check, which would refuse 0xFFFF as a logical page.
  if (logicalPage == kUnmap) {
    frame_[physicalPage] = -1;
    return kEmsOk;
  }
  if (logicalPage >= record->pages.size()) return ems_status::kLogicalPageOutOfRange;
  if (auto fault = MapFault(handle, logicalPage)) return *fault;
  frame_[physicalPage] = record->pages[logicalPage];
  return kEmsOk;
}

EmsStatus LimEms::Release(std::uint16_t handle) {
  HandleRecord* record = Find(handle);
  if (record == nullptr) return ems_status::kInvalidHandle;
  if (record->saved) return ems_status::kMapSavedAtRelease;
  for (std::uint16_t page : record->pages) {
    owner_[page] = 0;
    PageFreed(page);
    // A window left on the page would go on showing it after another handle had been given it.
    for (auto& mapped : frame_) {
      if (mapped == page) mapped = -1;
    }
  }
  *record = HandleRecord{};
  return kEmsOk;
}

EmsStatus LimEms::SavePageMap(std::uint16_t handle) {
  HandleRecord* record = Find(handle);
  if (record == nullptr) return ems_status::kInvalidHandle;
  if (record->saved) return ems_status::kMapAlreadySaved;
  // Copies all four windows, whichever handles they belong to.
  record->saved = frame_;
  return kEmsOk;
}

EmsStatus LimEms::RestorePageMap(std::uint16_t handle) {
  HandleRecord* record = Find(handle);
  if (record == nullptr) return ems_status::kInvalidHandle;
  if (!record->saved) return ems_status::kNoSavedMap;
  frame_ = *record->saved;
  record->saved.reset();
  return kEmsOk;
}

std::span<std::uint8_t> LimEms::FramePage(std::uint8_t physicalPage) {
  if (physicalPage >= kPhysicalPages || frame_[physicalPage] < 0) return {};
  return PageBytes(physicalPage, static_cast<std::uint16_t>(frame_[physicalPage]));
}
