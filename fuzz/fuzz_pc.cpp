/*
 * Looks up a harness's in-memory files by full path, and compares copies of the PC's text memory
 * so that a stray write is reported by segment and offset.
 */
#include "fuzz/fuzz_pc.h"

#include <algorithm>

#include "platform/memory_file_reader.h"

std::optional<std::string> MemoryFiles::ReadFile(const std::string& path) {
  const auto found = files.find(FullPath(path));
  if (found == files.end()) return std::nullopt;
  return found->second;
}

std::unique_ptr<FileReader> MemoryFiles::OpenForReading(const std::string& path) {
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return nullptr;
  return std::make_unique<MemoryFileReader>(std::move(*bytes));
}

TextMemory CopyTextMemory(PcMachine& pc) {
  const PcDisplayState& d = pc.display();
  return {std::vector<std::uint8_t>(d.monoMemory.begin(), d.monoMemory.end()),
          std::vector<std::uint8_t>(d.colourMemory.begin(), d.colourMemory.end())};
}

// 25 rows give 4000 bytes, 50 rows 8000.
std::size_t ScreenBytes(PcMachine& pc) { return static_cast<std::size_t>(pc.Rows()) * 160u; }

std::optional<Change> ChangeOutside(PcMachine& pc, const TextMemory& before, const TextMemory& after,
                                    std::size_t from, std::size_t to) {
  // Read from the machine at the time of the call, since the copies don't record which segment was
  // shown.
  const bool shownIsColour = VisibleSegment(pc.display()) == kColourSegment;
  for (int seg = 0; seg < 2; ++seg) {
    const bool colour = seg == 1;
    const auto& a = colour ? before.colour : before.mono;
    const auto& b = colour ? after.colour : after.mono;
    // Only the earlier copy's size bounds the index, so the later one must be at least as long.
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      // The range 0 to 4000 exempts bytes 0 to 3999; 0 to 0 exempts none.
      if (colour == shownIsColour && i >= from && i < to) continue;
      return Change{colour, i};
    }
  }
  return std::nullopt;
}
