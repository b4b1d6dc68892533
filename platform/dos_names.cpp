#include "platform/dos_names.h"

#include <cctype>

#include "platform/ascii_case.h"

DosPathParts SplitDosPath(std::string_view path) {
  DosPathParts parts;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    parts.drive = UpperCasedChar(path[0]);
    path.remove_prefix(2);
  }
  parts.rest.assign(path);
  for (char& c : parts.rest) {
    if (c == '/') c = '\\';
  }
  return parts;
}

std::string_view LastComponent(std::string_view path) {
  // The colon counts as a separator, so C:FOO gives FOO; a trailing separator gives an empty name.
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

DosDevice DeviceNamed(std::string_view path) {
  std::string_view name = LastComponent(path);
  if (name.empty() && !path.empty() && path.back() == ':') {
    // "LPT1:" names the device by its colon form.
    name = LastComponent(path.substr(0, path.size() - 1));
  }
  const std::string upper = UpperCasedText(name.substr(0, name.find('.')));
  if (upper == "LPT1" || upper == "PRN") return DosDevice::kPrinter;
  if (upper == "EMMXXXX0" && name.find('.') == std::string_view::npos) return DosDevice::kExpandedMemory;
  return DosDevice::kNone;
}

std::uint16_t PackTime(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds) {
  // 13:45:31 packs as 26624 + 1440 + 15 = 28079; the odd second is lost.
  return static_cast<std::uint16_t>((hours << 11) | (minutes << 5) | (seconds / 2));
}

std::uint8_t WeekdayOf(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
  // Sakamoto's rule for the Gregorian calendar.
  static constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  int y = year;
  // January and February count with the year before, so a leap day takes effect from March.
  if (month < 3) y -= 1;
  // For 1 January 2000, y is 1999: 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 = 6, Saturday.
  return static_cast<std::uint8_t>((y + y / 4 - y / 100 + y / 400 + kMonthOffset[(month - 1) % 12] + day) % 7);
}

bool MaskAdmits(std::uint8_t attributeMask, std::uint8_t entryAttributes) {
  // A volume entry is decided by this bit alone, whatever its other bits.
  if ((entryAttributes & dos_attr::kVolume) != 0) return (attributeMask & dos_attr::kVolume) != 0;
  constexpr std::uint8_t kSpecial = dos_attr::kHidden | dos_attr::kSystem | dos_attr::kDirectory;
  // Every special bit must be in the mask: a hidden directory (12h) fails mask 02h because 10h
  // remains.
  return (entryAttributes & kSpecial & ~attributeMask) == 0;
}
