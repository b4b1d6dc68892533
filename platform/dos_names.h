#pragma once
// Rules of DOS names, dates and directory searches that the host and the
// model DOS share: drive prefixes, device names, packed times, which entries
// an attribute mask lets through.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"

// A path split into its drive letter (upper case, empty when none was given)
// and the rest, with "/" turned into "\".
struct DosPathParts {
  std::optional<char> drive;  // 'A'..'Z' from a "X:" prefix
  std::string rest;           // the path after the prefix, "\" separated
};
DosPathParts SplitDosPath(std::string_view path);

// The character devices this DOS knows.
enum class DosDevice : std::uint8_t { kNone, kPrinter, kExpandedMemory };
// Which device a path names: LPT1 or PRN (any case, in any directory, with
// or without an extension or a colon, as DOS matches them) or EMMXXXX0.
DosDevice DeviceNamed(std::string_view path);

// Packs a time of day the way directory entries hold it (two-second steps).
std::uint16_t PackTime(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds);
// The weekday of a date, 0 Sunday .. 6 Saturday.
std::uint8_t WeekdayOf(std::uint16_t year, std::uint8_t month, std::uint8_t day);

// Whether find-first with this attribute mask reports an entry with these
// attributes: plain files always, hidden, system and directory entries only
// when the mask asks for them, the volume label only when the mask has it.
bool MaskAdmits(std::uint8_t attributeMask, std::uint8_t entryAttributes);

// The last component of a "\" separated path.
std::string_view LastComponent(std::string_view path);
