// The program tag at the start of a document line.
//
// Input: a line's text (with its control codes, at most 255 characters).
// Properties, against a reading of the tag grammar written here from its
// rules, one step after the other:
// - the same outcome, program name, parameters and options;
// - the options are cleared first, whatever the outcome;
// - a tag that cannot be run leaves the text and the parameters as they were;
// - a runnable tag's name is upper case without a blank, its parameters at
//   most 80 characters without a leading blank;
// - parsing the same line again gives the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_pc.h"
#include "platform/ascii_case.h"
#include "programs/program_tag.h"

namespace {

struct Reading {
  TagProblem problem = TagProblem::kNotATag;
  std::string name, params;
  bool noPause = false, noSwap = false;
};


Reading ReadTag(std::string_view line) {
  Reading r;
  if (line.substr(0, 2) != "[X") return r;
  std::size_t i = 2;
  // Up to two groups: blanks, then maybe a hyphen and its letter.
  for (int group = 0; group < 2; ++group) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i + 1 >= line.size() || line[i] != '-') continue;
    const char letter = UpperCasedChar(line[i + 1]);
    if (letter == 'P') r.noPause = true;
    if (letter == 'S') r.noSwap = true;
    i += 2;
  }
  // Anything up to the first colon.
  while (i < line.size() && line[i] != ':') ++i;
  if (i == line.size()) {
    r.problem = TagProblem::kNoColon;
    return r;
  }
  const std::size_t textStart = i + 1;
  // The program text: at least one character, up to the next "]".
  std::size_t j = textStart + 1;
  while (j < line.size() && line[j] != ']') ++j;
  if (j >= line.size()) {
    r.problem = TagProblem::kNoClosingBracket;
    return r;
  }
  const std::string_view text = line.substr(textStart, j - textStart);
  std::size_t k = 0;
  while (k < text.size() && text[k] != ' ') r.name.push_back(UpperCasedChar(text[k++]));
  while (k < text.size() && text[k] == ' ') ++k;
  r.params = std::string(text.substr(k));
  if (r.name.empty()) r.problem = TagProblem::kNoProgramName;
  else if (r.params.size() > kMaxProgramParameters) r.problem = TagProblem::kParametersTooLong;
  else r.problem = TagProblem::kRunnable;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 255) return -1;
  const std::string line(reinterpret_cast<const char*>(data), size);
  const Reading want = ReadTag(line);

  for (int round = 0; round < 2; ++round) {
    String255 text(line);
    String80 params("left as it was");
    ProgramState options;
    options.noPause = options.noSwap = true;
    const TagProblem problem = ParseProgramTag(text, params, options);
    FUZZ_CHECK(problem == want.problem, "outcome %d, the grammar gives %d", static_cast<int>(problem),
               static_cast<int>(want.problem));
    const bool optionsRead = want.problem != TagProblem::kNotATag;
    FUZZ_CHECK(options.noPause == (optionsRead && want.noPause) && options.noSwap == (optionsRead && want.noSwap),
               "options P %d S %d, the grammar gives P %d S %d", options.noPause, options.noSwap, want.noPause,
               want.noSwap);
    if (problem != TagProblem::kRunnable) {
      FUZZ_CHECK(text.str() == line && params.str() == "left as it was", "a refused tag changed its fields");
      continue;
    }
    FUZZ_CHECK(text.str() == want.name, "name \"%s\", the grammar gives \"%s\"", text.str().c_str(),
               want.name.c_str());
    FUZZ_CHECK(params.str() == want.params, "parameters \"%s\", the grammar gives \"%s\"", params.str().c_str(),
               want.params.c_str());
    for (char c : text.str()) FUZZ_CHECK(c != ' ' && !(c >= 'a' && c <= 'z'), "name \"%s\"", text.str().c_str());
    FUZZ_CHECK(params.size() <= kMaxProgramParameters && !params.str().starts_with(' '), "parameters \"%s\"",
               params.str().c_str());
  }
  return 0;
}
