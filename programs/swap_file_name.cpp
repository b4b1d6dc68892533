#include "programs/swap_file_name.h"

namespace {

constexpr std::uint8_t kFixedDiskDescriptor = 0xF8;

// Days since 1 March of year 0 (proleptic Gregorian), so that two dates
// compare as days apart across months and years.
std::int32_t DayNumber(std::int32_t year, std::int32_t month, std::int32_t day) {
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  return 365 * year + year / 4 - year / 100 + year / 400 + (153 * (month - 3) + 2) / 5 + day;
}

std::uint16_t PackedYear(std::uint16_t date) { return static_cast<std::uint16_t>(1980 + (date >> 9)); }

}  // namespace

bool IsFixedDisk(DosDisks& disks) { return disks.MediaDescriptor() == kFixedDiskDescriptor; }

bool IsOldSwapFile(std::uint16_t fileDate, const DosDate& today) {
  // The whole date: the day and the month compared each on its own never
  // found a leftover from late last month old until the day of the month
  // passed it again.
  const std::int32_t file = DayNumber(PackedYear(fileDate), PackedMonth(fileDate), PackedDay(fileDate));
  return DayNumber(today.year, today.month, today.day) - 1 > file;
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
