#include "programs/program_tag.h"

#include "docstore/line_prefix.h"
#include "platform/ascii_case.h"
#include "screen/keyboard.h"

namespace {

struct TagOption {
  char letter;                // upper-case option letter after the hyphen
  bool ProgramState::*flag;   // what it sets
};
constexpr TagOption kTagOptions[] = {{'P', &ProgramState::noPause}, {'S', &ProgramState::noSwap}};
constexpr std::size_t kOptionGroups = 2;

}  // namespace

TagProblem ParseProgramTag(String255& text, String80& params, ProgramState& options) {
  options.noPause = false;
  options.noSwap = false;
  const std::string_view line = text.view();
  if (!StartsProgramTag(line)) return TagProblem::kNotATag;

  std::size_t at = kProgramTagStart.size();
  for (std::size_t group = 0; group < kOptionGroups; ++group) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at + 1 < line.size() && line[at] == '-') {
      const char letter = UpperCasedChar(line[at + 1]);
      for (const TagOption& option : kTagOptions) {
        if (option.letter == letter) options.*(option.flag) = true;
      }
      at += 2;
    }
  }

  const std::size_t colon = line.find(':', at);
  if (colon == std::string_view::npos) return TagProblem::kNoColon;
  // The program text is at least one character: the "]" that ends it stands
  // after the first character following the colon.
  const std::size_t close = colon + 2 <= line.size() ? line.find(kProgramTagEnd, colon + 2) : std::string_view::npos;
  if (close == std::string_view::npos) return TagProblem::kNoClosingBracket;

  const std::string_view program = line.substr(colon + 1, close - colon - 1);
  const std::size_t blank = program.find(' ');
  const std::string_view name = program.substr(0, blank);
  std::string_view parameters = program.substr(program.size());  // empty, but pointing into the line
  if (blank != std::string_view::npos) {
    parameters = program.substr(blank);
    parameters.remove_prefix(std::min(parameters.find_first_not_of(' '), parameters.size()));
  }
  if (name.empty()) return TagProblem::kNoProgramName;
  // A cut parameter list would run the program with other arguments than the
  // document names: such a tag is not run at all.
  if (parameters.size() > kMaxProgramParameters) return TagProblem::kParametersTooLong;

  params.Assign(parameters);
  text = String255(UpperCasedText(name));
  return TagProblem::kRunnable;
}
