#pragma once
// What a text line may begin with before its text proper: the screen-only
// marker "-C-" (the line is shown, but never printed or sent to a file) or a
// program tag "[X...]" (the program list runs it). Either stands right after
// the literal marker, if any, as plain bytes, and the page display hides it.
//
// This is the one rule for the viewer, the validator and the builder. The
// find measures a tag in its own way, on purpose: that measure has a name of
// its own below (TagSkipLength).

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::string_view kScreenOnlyMarker = "-C-";
inline constexpr std::string_view kProgramTagStart = "[X";
inline constexpr char kProgramTagEnd = ']';

enum class LinePrefix : std::uint8_t {
  kNone,        // the text starts at once
  kScreenOnly,  // the screen-only marker
  kProgramTag,  // a program tag
};

// Which prefix a line's characters (or its bytes, up to the CR) begin with.
constexpr LinePrefix PrefixOf(std::string_view text) {
  if (text.starts_with(kScreenOnlyMarker)) return LinePrefix::kScreenOnly;
  if (text.starts_with(kProgramTagStart)) return LinePrefix::kProgramTag;
  return LinePrefix::kNone;
}

constexpr bool IsScreenOnly(std::string_view text) { return PrefixOf(text) == LinePrefix::kScreenOnly; }
constexpr bool StartsProgramTag(std::string_view text) { return PrefixOf(text) == LinePrefix::kProgramTag; }

// Whether a leading program tag has its "]" in the line; the builder writes
// no other, and the validator calls a line with an open one damaged.
constexpr bool ProgramTagClosed(std::string_view text) {
  return StartsProgramTag(text) && text.find(kProgramTagEnd, kProgramTagStart.size()) != std::string_view::npos;
}

// The characters the page display hides at the start of a line: the
// marker's three; a program tag up to and including its first "]", or the
// whole line when it has none; 0 for any other line. The builder keeps
// exactly these out of phrase coding.
constexpr std::size_t HiddenPrefixLength(std::string_view text) {
  switch (PrefixOf(text)) {
    case LinePrefix::kScreenOnly:
      return kScreenOnlyMarker.size();
    case LinePrefix::kProgramTag: {
      const std::size_t close = text.find(kProgramTagEnd, kProgramTagStart.size());
      return close == std::string_view::npos ? text.size() : close + 1;
    }
    case LinePrefix::kNone:
      break;
  }
  return 0;
}

// The find's measure of a leading program tag in a line's plain text: its
// "]" is looked for from the fourth character on, and a tag without one
// counts max(length, 3) + 1. For every tag the builder writes ("[X", options,
// ":", a program, "]") it is HiddenPrefixLength; only a damaged line tells
// the two apart. 0 when the text starts no tag.
std::uint8_t TagSkipLength(std::string_view text);

// The characters before a hit line's plain text that the find takes as not
// shown: the marker's three, else TagSkipLength.
std::size_t FindHiddenLength(std::string_view text);
