/*
 * Settles the full path of the file that takes the viewer's memory. SwapDirectory supplies the
 * directory, and ChooseSwapFile builds one candidate after another with SwapFilePath until a name
 * can be used. The digit is a reference, so the caller keeps the count reached.
 */
#include "programs/swap_file_name.h"

namespace {

constexpr std::uint8_t kFixedDiskDescriptor = 0xF8;

}  // namespace

bool IsFixedDisk(DosDisks& disks) { return disks.MediaDescriptor() == kFixedDiskDescriptor; }

bool IsOldSwapFile(std::uint16_t fileDate, const DosDate& today) {
  return today.day - 1 > PackedDay(fileDate) || today.month - 1 > PackedMonth(fileDate);
}

std::string SwapDirectory(const Process& process) {
  for (const char* setting : {"VIEWER_SWAP_DIR", "XDG_RUNTIME_DIR", "TMPDIR"}) {
    const std::optional<std::string> value = process.Environment(setting);
    if (value && !value->empty()) return *value;
  }
  return "/tmp";
}

std::string SwapFilePath(const std::string& directory, char separator, char digit) {
  std::string path = directory;
  if (path.empty() || (path.back() != separator && path.back() != '\\')) path.push_back(separator);
  std::string name = kSwapFileName;
  name[kSwapDigitPosition] = digit;
  return path + name;
}

String255 ChooseSwapFile(DosFiles& dos, DosDisks& disks, const std::string& directory, char separator, char& digit) {
  for (;;) {
    const std::string path = SwapFilePath(directory, separator, digit);
    if (path.size() > String255::capacity()) return {};
    const DosResult<DosDirEntry> entry = dos.FindFirst(path, dos_attr::kAnyAttribute);
    if (!entry.ok()) return String255(path);
    // A successful delete goes round again with the same digit, which should now be free; a failed
    // one falls through to the count below.
    if (IsOldSwapFile(entry.value.date, disks.Today()) && dos.Delete(path) == DosError::kNone) continue;
    // Keeps a digit that came in as '9' from being counted past it.
    if (digit >= '9') return String255(path);
    ++digit;
    if (digit == '9') return String255(SwapFilePath(directory, separator, digit));
  }
}
