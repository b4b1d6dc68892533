#pragma once
// The expanded memory manager's bookkeeping (handles, pages, the four
// physical pages of the frame, saved page maps) over page storage that its
// owner provides: the host over memory mapped outside the program's heap,
// the model over a plain buffer. Status codes are the LIM ones.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/dos.h"

namespace ems_status {
inline constexpr EmsStatus kSoftwareError = 0x80, kInvalidHandle = 0x83, kNoMoreHandles = 0x85,
                           kMapSavedAtRelease = 0x86, kMorePagesThanExist = 0x87, kNotEnoughFreePages = 0x88,
                           kZeroPages = 0x89, kLogicalPageOutOfRange = 0x8A, kPhysicalPageOutOfRange = 0x8B,
                           kMapAlreadySaved = 0x8D, kNoSavedMap = 0x8E;
}

class LimEms : public ExpandedMemory {
 public:
  static constexpr std::uint8_t kPhysicalPages = 4;   // pages of the frame
  static constexpr std::uint16_t kMaxHandles = 255;   // handle 0 is the system's
  static constexpr std::uint16_t kUnmap = 0xFFFF;     // logical page that unmaps a physical page

  // storage holds the pages, kPageBytes each; frameSegment is what 41h answers.
  LimEms(std::span<std::uint8_t> storage, std::uint16_t frameSegment);

  EmsResult<std::uint16_t> PageFrame() override;
  std::uint16_t FreePages() override;
  EmsResult<std::uint16_t> Allocate(std::uint16_t pages) override;
  EmsStatus Map(std::uint16_t handle, std::uint16_t logicalPage, std::uint8_t physicalPage) override;
  EmsStatus Release(std::uint16_t handle) override;
  EmsStatus SavePageMap(std::uint16_t handle) override;
  EmsStatus RestorePageMap(std::uint16_t handle) override;
  std::span<std::uint8_t> FramePage(std::uint8_t physicalPage) override;

  std::uint16_t TotalPages() const { return static_cast<std::uint16_t>(owner_.size()); }
  std::uint16_t OpenHandles() const;  // allocated handles

 protected:
  // For owners that make their storage after the base: sets the pages, all free.
  void UseStorage(std::span<std::uint8_t> storage);
  // For owners whose pages lie outside the program's memory: count pages, all
  // free, each reached through PageBytes.
  void UsePages(std::size_t count);
  // The bytes of storage page `page` as physical page `physicalPage` of the
  // frame shows them; by default the page in the storage given.
  virtual std::span<std::uint8_t> PageBytes(std::uint8_t physicalPage, std::uint16_t page);
  // Storage page `page` was given back with its handle: its bytes are not needed.
  virtual void PageFreed(std::uint16_t /*page*/) {}
  // A failure to answer instead of mapping this page; none by default.
  virtual std::optional<EmsStatus> MapFault(std::uint16_t /*handle*/, std::uint16_t /*logicalPage*/) {
    return std::nullopt;
  }

 private:
  struct HandleRecord {
    bool open = false;                                       // allocated
    std::vector<std::uint16_t> pages;                        // storage page of each logical page
    std::optional<std::array<std::int32_t, kPhysicalPages>> saved;  // 47h's copy of the frame map
  };
  HandleRecord* Find(std::uint16_t handle);

  std::span<std::uint8_t> storage_;                 // every page, kPageBytes each
  std::uint16_t frameSegment_;                      // answered by 41h
  std::vector<std::uint16_t> owner_;                // per storage page: its handle, 0 when free
  std::vector<HandleRecord> handles_;               // index = handle number
  std::array<std::int32_t, kPhysicalPages> frame_;  // storage page mapped at each physical page, -1 none
};
