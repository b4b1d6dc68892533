#pragma once
// Where the swap file goes and which name it takes: "vwswap1.$$$" with a
// digit 1..9, in the swap directory, which stands for the root of the fixed
// disk (VIEWER_SWAP_DIR, else XDG_RUNTIME_DIR, else TMPDIR, else /tmp).

#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/process.h"
#include "platform/pstring.h"

inline constexpr const char* kSwapFileName = "vwswap1.$$$";
inline constexpr std::size_t kSwapDigitPosition = 6;  // 0-based: the "1"

// The drive the current drive is: a fixed disk when its media descriptor is F8h.
bool IsFixedDisk(DosDisks& disks);

// A file dated fileDate (packed) is left over from an earlier run: its date
// lies before yesterday (a file of today or yesterday may belong to a run in
// progress; one dated later than today too, after the clock was set back).
bool IsOldSwapFile(std::uint16_t fileDate, const DosDate& today);

std::string SwapDirectory(const Process& process);

// The swap file's name with the digit.
std::string SwapFilePath(const std::string& directory, char separator, char digit);

// Picks the name, starting at digit and counting it up past files of runs in
// progress; deletes old ones on the way. An old file that cannot be deleted
// counts as one in use. At '9' the name is taken without looking again: if
// another run holds it, the exclusive create fails and the program runs with
// the viewer left in memory. Empty when the name does not fit the field.
String255 ChooseSwapFile(DosFiles& dos, DosDisks& disks, const std::string& directory, char separator, char& digit);
