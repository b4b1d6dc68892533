#pragma once
// The two default file control blocks of a program run, filled from the
// first two words of its command tail by DOS's parse of a file name
// (21h function 29h with AL = 01h: leading separators skipped, every field
// set whether or not the text gives it).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The name part of a file control block.
struct FcbName {
  std::uint8_t drive = 0;                 // 0 the current drive, 1 = A, 2 = B, ...
  std::array<char, 8> name{};             // upper case, padded with blanks; * becomes ?s
  std::array<char, 3> extension{};        // the same for the extension
};

// What function 29h answers in AL.
namespace fcb_parse {
inline constexpr std::uint8_t kPlain = 0x00;         // no wildcard
inline constexpr std::uint8_t kWildcards = 0x01;     // ? or * in the name or extension
inline constexpr std::uint8_t kInvalidDrive = 0xFF;  // the drive before ':' is not a letter
}  // namespace fcb_parse

struct FcbParse {
  FcbName fcb;                  // the filled name fields
  std::uint8_t result = 0;      // fcb_parse code
  std::size_t consumed = 0;     // characters of the text used; the next parse starts there
};

// Function 2901h on text.
FcbParse ParseFcbName(std::string_view text);

// The blocks at offsets 5Ch and 6Ch of the program's prefix: the first from
// the tail, the second from where the first parse stopped.
std::array<FcbName, 2> DefaultFileControlBlocks(std::string_view tail);
