// The launcher's search for the program file on the model DOS: the name as
// given, the path list, then ".com", then ".exe", the running program's
// directory last; and on the host's own files, a name that differs in case.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/host/host_dos.h"
#include "platform/printer/no_printer_device.h"
#include "platform/model/model_dos_programs.h"
#include "platform/terminal/host_programs.h"
#include "programs/launcher.h"
#include "programs/program_search.h"
#include "tests/support/temp_files.h"
#include "tests/support/test_pc.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

// A path as DOS names it, with "/" between its parts and in capitals.
std::string Normal(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return UpperCasedText(path);
}

// The cases fill these fields by position. The label becomes part of the test's name, so it must
// be unique and hold only letters and digits.
struct SearchCase {
  std::string label;               // test name
  std::vector<std::string> files;  // files on drive C (a trailing "\" makes a directory)
  std::string name;                // the name from the tag
  std::string found;               // the path run, "/"-separated; empty: not found
};

// The fixture is built anew for each case, so files added for one layout cannot be found by the
// next.
class LauncherSearch : public testing::TestWithParam<SearchCase> {
 protected:
  // Sets up four distinct places, searched in the order \WORK, \BIN, \TOOLS, \VIEWER. The cases
  // put their files in these, or in a directory outside them.
  LauncherSearch() {
    t.dos.SetCurrentDirectory('C', "WORK");
    t.process.SetEnvironment("PATH", "\\BIN:\\TOOLS");
    t.process.SetProgramDirectory("\\VIEWER");
    t.process.SetEnvironment("VIEWER_SWAP_DIR", "C:\\");
  }
  // Members are built in the order they are declared, and the launcher is given the three above
  // it, so it must stay last.
  TestPc t;
  ProgramState state;
  SwapHooks hooks;  // none: the viewer stays in memory
  Launcher launcher{t.machine(), t.machine().dos, state, hooks};
};

TEST_P(LauncherSearch, RunsTheFileTheSearchOrderFindsFirst) {
  const SearchCase& c = GetParam();
  t.dos.AddDirectory("C:\\WORK");
  for (const std::string& file : c.files) {
    if (file.back() == '\\') {
      t.dos.AddDirectory(file.substr(0, file.size() - 1));
    } else {
      t.dos.AddFile(file, "program");
    }
  }
  launcher.LaunchProgram(c.name, "/a b", SwapChoice::kNever);
  if (c.found.empty()) {
    EXPECT_EQ(state.launchResult, kLaunchNotFound);
    EXPECT_TRUE(t.programs.runs.empty()) << "nothing is run";
    return;
  }
  EXPECT_EQ(state.launchResult, kLaunchRan);
  ASSERT_EQ(t.programs.runs.size(), 1u);
  EXPECT_EQ(Normal(t.programs.runs[0].path), c.found);
  EXPECT_EQ(t.programs.runs[0].commandTail, "/a b") << "the parameters exactly, no blank in front";
}

// Each form of the name is tried in all the places before the next form. For FOO with
// \TOOLS\FOO.COM and \WORK\FOO.EXE, the bare name is nowhere, the ".com" round reaches \TOOLS, and
// the ".exe" round is not needed, although \WORK comes first in the list.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LauncherSearch,
    testing::Values(
        SearchCase{"NameWithExtensionInTheSecondPathDirectory",
                   {"C:\\BIN\\OTHER.EXE", "C:\\TOOLS\\TOOL.EXE"}, "TOOL.EXE", "/TOOLS/TOOL.EXE"},
        SearchCase{"ComAlongTheWholeListBeforeExeInTheCurrentDirectory",
                   {"C:\\TOOLS\\FOO.COM", "C:\\WORK\\FOO.EXE"}, "FOO", "/TOOLS/FOO.COM"},
        SearchCase{"FileWithoutExtensionOnThePathBeforeComHere", {"C:\\BIN\\FOO", "C:\\WORK\\FOO.COM"}, "FOO",
                   "/BIN/FOO"},
        SearchCase{"NameWithADotGetsNoExtension", {"C:\\BIN\\A.B.COM", "C:\\BIN\\A.B.EXE"}, "A.B", ""},
        SearchCase{"TheNameAsGivenHereComesFirst", {"C:\\BIN\\FOO.COM", "C:\\WORK\\FOO.COM"}, "FOO.COM",
                   "/WORK/FOO.COM"},
        SearchCase{"ADirectoryOnThePathIsPassedOver", {"C:\\BIN\\FOO\\", "C:\\TOOLS\\FOO"}, "FOO", "/TOOLS/FOO"},
        SearchCase{"ThePathComesBeforeTheProgramsDirectory", {"C:\\VIEWER\\TOOL.COM", "C:\\TOOLS\\TOOL.COM"}, "TOOL",
                   "/TOOLS/TOOL.COM"},
        SearchCase{"TheProgramsDirectoryIsTheLastPlace", {"C:\\VIEWER\\MANUALVIEW"}, "MANUALVIEW",
                   "/VIEWER/MANUALVIEW"},
        SearchCase{"ExeWhenThereIsNoCom", {"C:\\TOOLS\\FOO.EXE"}, "FOO", "/TOOLS/FOO.EXE"},
        SearchCase{"NowhereIsNotFound", {"C:\\ELSEWHERE\\FOO.COM"}, "FOO", ""}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.label; });

TEST(LauncherNotFound, NoSwapFileIsMadeAndNothingRuns) {
  TestPc t;
  t.process.SetEnvironment("VIEWER_SWAP_DIR", "C:\\");
  ProgramState state;
  SwapHooks hooks;
  Launcher launcher(t.machine(), t.machine().dos, state, hooks);
  launcher.LaunchProgram("NOSUCH", "", SwapChoice::kWhenPossible);
  EXPECT_EQ(state.launchResult, kLaunchNotFound);
  EXPECT_TRUE(t.programs.runs.empty());
  EXPECT_FALSE(t.dos.Exists("C:\\VWSWAP1.$$$"));
}

TEST(LauncherErrors, TheDosErrorOfTheRunIsTheResult) {
  TestPc t;
  t.process.SetEnvironment("VIEWER_SWAP_DIR", "C:\\");
  t.dos.AddFile("C:\\BIG.EXE", "program");
  t.programs.answer = DosError::kNotEnoughMemory;
  ProgramState state;
  SwapHooks hooks;
  Launcher launcher(t.machine(), t.machine().dos, state, hooks);
  launcher.LaunchProgram("BIG.EXE", "", SwapChoice::kNever);
  EXPECT_EQ(state.launchResult, kLaunchNoMemory);
}

// The host's own files: DOS names are case-blind, host names are not. Each
// part of the path is matched without regard to case, the exact spelling
// first, and so are the ".com" and ".exe" added.
struct HostCaseCase {
  std::string label;               // test name
  std::vector<std::string> files;  // files under the test's directory
  std::string name;                // the name from the tag; "@" stands for the test's directory
  std::string found;               // the file run, under the test's directory; empty: not found
};

class LauncherOnTheHost : public testing::TestWithParam<HostCaseCase> {};

TEST_P(LauncherOnTheHost, FindsANameThatDiffersOnlyInCase) {
  const HostCaseCase& c = GetParam();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("viewer-search-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  for (const std::string& file : c.files) {
    std::filesystem::create_directories((dir / file).parent_path());
    std::ofstream(dir / file) << "#!/bin/sh\n";
  }
  NoPrinterDevice printer;
  ModelDosPrograms programs;
  HostDos host(printer, programs, 0);
  TestPc t;
  t.process.SetEnvironment("PATH", "/nonexistent:" + (dir / "bin").string());
  std::string name = c.name;
  if (name.starts_with("@")) name = dir.string() + name.substr(1);
  const std::optional<std::string> found = FindProgram(host.services().files, host.services().disks, '/',
                                                       ProgramSearchDirectories(t.process, t.files), name);
  std::filesystem::remove_all(dir);
  if (c.found.empty()) {
    EXPECT_FALSE(found.has_value()) << *found;
    return;
  }
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, (dir / c.found).string());
}

INSTANTIATE_TEST_SUITE_P(
    Names, LauncherOnTheHost,
    testing::Values(HostCaseCase{"LowerCaseFile", {"bin/manualview"}, "MANUALVIEW", "bin/manualview"},
                    HostCaseCase{"MixedCaseFile", {"bin/Bar"}, "BAR", "bin/Bar"},
                    HostCaseCase{"UpperCaseExeAdded", {"bin/FOO.EXE"}, "FOO", "bin/FOO.EXE"},
                    HostCaseCase{"MixedCaseComAdded", {"bin/qux.Com"}, "QUX", "bin/qux.Com"},
                    HostCaseCase{"EveryPartOfAFullPath", {"Tools/Sub/prog"}, "@/TOOLS/SUB/PROG", "Tools/Sub/prog"},
                    HostCaseCase{"AFullPathAsItStands", {"srv/tools/prog"}, "@/srv/tools/prog", "srv/tools/prog"},
                    HostCaseCase{"TheExactSpellingFirst", {"bin/baz", "bin/BAZ", "bin/Baz"}, "BAZ", "bin/BAZ"},
                    HostCaseCase{"NoPartMatches", {"bin/other"}, "@/BIN/NONE", ""}),
    [](const testing::TestParamInfo<HostCaseCase>& info) { return info.param.label; });

// A tag's name is code page 437 text ("caf\x82" is café); the host's names
// are in the terminal's set: the program is found and run under that name.
class NoTerminal : public TerminalHandover {
 public:
  void GiveBack() override {}
  void TakeAgain() override {}
  int Terminal() const override { return -1; }
};

TEST(LauncherNamesOnTheHost, ANameBeyondAsciiIsLookedForInTheTerminalsSet) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("viewer-search-set-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path marker = dir / "ran";
  std::ofstream(dir / "caf\xC3\xA9") << "#!/bin/sh\necho \"$0\" > " << marker.string() << "\n";
  std::filesystem::permissions(dir / "caf\xC3\xA9", std::filesystem::perms::owner_all);
  NoTerminal terminal;
  char* noEnvironment[] = {nullptr};
  HostPrograms programs(terminal, noEnvironment, TerminalCharset::Utf8);
  NoPrinterDevice printer;
  HostDos host(printer, programs, 0);
  TestPc t;
  t.process.SetEnvironment("PATH", dir.string());
  t.process.SetEnvironment("VIEWER_SWAP_DIR", dir.string());
  ProgramState state;
  SwapHooks hooks;
  Launcher launcher(t.machine(), host.services(), state, hooks);
  launcher.LaunchProgram("CAF\x82", "", SwapChoice::kNever);
  EXPECT_EQ(state.launchResult, kLaunchRan);
  EXPECT_EQ(ReadAll(marker), (dir / "caf\xC3\xA9").string() + "\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
