// Every program answers --help and --version on standard output and ends
// with status 0, with no terminal and before anything else: the installed
// docview has no document, and indexview's own argument stays the colour.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/built_tree.h"

namespace {

struct Outcome {
  int status = -1;     // exit status
  std::string output;  // standard output only
};

Outcome RunCommand(const std::string& command) {
  Outcome outcome;
  FILE* pipe = popen((command + " 2>/dev/null </dev/null").c_str(), "r");
  if (pipe == nullptr) return outcome;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}

struct ProgramCase {
  const char* name;  // the program's name, as --version gives it
  const char* path;  // in the build tree
};

constexpr ProgramCase kPrograms[] = {
    {"docview", "docview"}, {"indexview", "indexview"}, {"manualview", "manualview"}, {"docbuild", "docbuild/docbuild"}};

TEST(ProgramOptions, EveryProgramAnswersHelpAndVersion) {
  const BuiltTree found = FindBuiltTree({"docview", "indexview", "manualview", "docbuild/docbuild"});
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  for (const ProgramCase& p : kPrograms) {
    const std::string program = (found.dir / p.path).string();
    const Outcome version = RunCommand(program + " --version");
    EXPECT_EQ(version.status, 0) << p.name;
    EXPECT_EQ(version.output, std::string(p.name) + " " + VIEWER_VERSION + "\n");

    const Outcome help = RunCommand(program + " --help");
    EXPECT_EQ(help.status, 0) << p.name;
    EXPECT_EQ(help.output.rfind(std::string("usage: ") + p.name, 0), 0u) << help.output;
    EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
  }
}

TEST(ProgramOptions, TheViewersHelpNamesTheColourArgument) {
  const BuiltTree found = FindBuiltTree({"indexview"});
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  const Outcome help = RunCommand((found.dir / "indexview").string() + " --help");
  EXPECT_NE(help.output.find("COLOUR"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("0 to 18"), std::string::npos) << help.output;
}

}  // namespace
