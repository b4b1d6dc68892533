// Every program answers --help and --version on standard output and ends
// with status 0, with no terminal and before anything else: the installed
// docview has no document, and indexview's own argument stays the colour.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/built_tree.h"
#include "tests/support/shell_command.h"

namespace {

// Standard output only: what --help and --version answer.
CommandOutcome RunCommand(const std::string& command) { return RunShellCommand(command, ShellOutput::kOutputOnly); }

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
    const CommandOutcome version = RunCommand(program + " --version");
    EXPECT_EQ(version.status, 0) << p.name;
    EXPECT_EQ(version.output, std::string(p.name) + " " + VIEWER_VERSION + "\n");

    const CommandOutcome help = RunCommand(program + " --help");
    EXPECT_EQ(help.status, 0) << p.name;
    EXPECT_EQ(help.output.rfind(std::string("usage: ") + p.name, 0), 0u) << help.output;
    EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
  }
}

TEST(ProgramOptions, TheViewersHelpNamesTheColourArgument) {
  const BuiltTree found = FindBuiltTree({"indexview"});
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  const CommandOutcome help = RunCommand((found.dir / "indexview").string() + " --help");
  EXPECT_NE(help.output.find("COLOUR"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("0 to 18"), std::string::npos) << help.output;
}

}  // namespace
