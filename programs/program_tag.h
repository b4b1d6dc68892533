#pragma once
// The tag that makes a document line a program line: "[X", up to two options
// (-P no pause, -S no swap), a ":", the program name and its parameters, "]".

#include <string_view>

#include "platform/pstring.h"
#include "programs/program_state.h"

inline constexpr std::size_t kMaxProgramParameters = 80;

// Why a tag cannot be run; kRunnable when it can.
enum class TagProblem : std::uint8_t {
  kRunnable = 0,
  kNotATag,          // the text does not begin with "[X"
  kNoColon,          // no ":" after the options
  kNoClosingBracket, // no "]" at least one character after the ":"
  kNoProgramName,    // the program text begins with a blank
  kParametersTooLong,  // more than the 80 characters the parameter field holds
};

// Reads the tag at the start of text (a line's text with its control codes).
// Sets options.noPause and options.noSwap (both false first). When the tag
// is runnable, text becomes the upper-cased program name and params the
// parameters; otherwise both are left as they were except for the options.
TagProblem ParseProgramTag(String255& text, String80& params, ProgramState& options);
