#pragma once
// The memory swapper: while a program runs, the viewer's region (the run's
// record with its heap) is copied out to expanded memory or to the swap
// file, its memory is given back to the host, and afterwards it is taken
// back and copied in byte for byte. Reached through SwapHooks only.
//
// The swapper object itself and its core block are the resident core: they
// live outside the region and are all that is used while it is out.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/dos.h"
#include "platform/process.h"
#include "platform/pstring.h"
#include "programs/program_state.h"
#include "programs/swap_region.h"

// Exit codes when the viewer cannot be brought back.
inline constexpr int kEmsSwapInFailedExit = 253;
inline constexpr int kFileSwapInFailedExit = 254;
inline constexpr int kRegrowFailedExit = 255;

inline constexpr std::uint32_t kFilePartBytes = 32768;  // swap file transfers
inline constexpr std::size_t kMaxCommandTail = 126;
// The longest program path the core block holds: the longest the host runs
// (PATH_MAX less its zero byte). A longer one runs with the viewer resident.
inline constexpr std::size_t kMaxProgramPath = 4095;

// A program path in the core block, of any length the host runs.
struct CorePath {
  std::uint16_t length = 0;                // characters in use
  char chars[kMaxProgramPath] = {};        // only the first `length` count
  std::string_view view() const { return {chars, length}; }
  bool Assign(std::string_view text) {     // false, and empty, when it does not fit
    length = 0;
    if (text.size() > kMaxProgramPath) return false;
    std::copy(text.begin(), text.end(), chars);
    length = static_cast<std::uint16_t>(text.size());
    return true;
  }
};

// The launcher's way to the swapper, stored at start-up.
struct SwapHooks {
  std::function<bool(const std::uint8_t* regionEnd, std::string_view fileName)> prepareSwap;  // PrepareSwap
  std::function<std::uint16_t(std::string_view path, std::string_view tail)> runSwappedOut;    // RunSwappedOut
  std::function<void()> releaseSwap;                                                           // ReleaseSwap
  // Where the part of the region that matters ends, as PrepareSwap takes it:
  // the top of the used heap (by default the region's end).
  std::function<const std::uint8_t*()> regionEnd;
};

// Where the swapped region went.
enum class SwapMode : std::uint8_t { kFile = 0, kEms = 1 };

// The swapper's working storage while the region is out.
struct SwapCoreBlock {
  SwapMode mode = SwapMode::kFile;  // where the region went
  std::int32_t size = 0;            // copy of swapSize
  std::uint16_t emsHandle = 0;      // copy of emsHandle
  std::uint16_t emsPages = 0;       // copy of emsPages
  std::uint16_t fileHandle = 0;     // copy of swapFileHandle
  std::uint16_t result = 0;         // result of RunSwappedOut
  std::int32_t remaining = 0;       // bytes still to copy
  bool swappedOut = false;          // the region is out: the swap state may not be read
  bool emsReady = false;            // copy of emsReady for a release while out
  bool diskReady = false;           // copy of diskReady for a release while out
  String255 swapFilePath;           // copy of swapFilePath for a release while out
  CorePath programPath;             // the program to run (host paths are longer than DOS's 63)
  PString<kMaxCommandTail> commandTail;  // its command tail, at most 126 characters
};

class Swapper {
 public:
  // state lies inside region.
  Swapper(Dos& dos, Process& process, SwapRegion& region, SwapState& state)
      : dos_(dos), process_(process), region_(region), state_(state) {}
  // Releases a prepared swap; the exit handler does nothing afterwards.
  ~Swapper();
  Swapper(const Swapper&) = delete;
  Swapper& operator=(const Swapper&) = delete;

  void InitSwapper();      // puts SwapExitHandler on the exit chain; useEms := true
  void SwapExitHandler();  // releases a prepared swap at the end of the program
  bool PrepareSwap(const std::uint8_t* regionEnd, std::string_view fileName);
  std::uint16_t RunSwappedOut(std::string_view path, std::string_view tail);
  void ReleaseSwap();
  SwapHooks Hooks();       // the three entry points, for the launcher

  std::int32_t SwapRegionSize(const std::uint8_t* regionEnd);
  bool EmsPresent();
  std::uint16_t EmsPageFrame();
  std::uint16_t EmsAllocate(std::uint16_t pages);  // the handle, or FFFFh
  void EmsRelease(std::uint16_t handle);
  std::int32_t DriveFreeBytes(std::uint8_t drive);
  bool CreateSwapFile();
  void DeleteSwapFile();

  const SwapCoreBlock& core() const { return core_; }

 private:
  bool SwapOutToEms();
  bool SwapOutToFile();
  void SwapIn();          // takes the memory back and copies the region in; may end the process
  void SwapInFromEms();   // ends the process with 253 on a mapping error
  void SwapInFromFile();  // ends the process with 254 on a read error
  void DeleteFile(DosHandle handle, std::string_view path);

  Dos& dos_;
  Process& process_;
  SwapRegion& region_;
  SwapState& state_;
  SwapCoreBlock core_;
  // Shared with the exit handler, which may run after the swapper is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
