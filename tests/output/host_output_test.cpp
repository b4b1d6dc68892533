// Send to file and printing on the host's own DOS: real files, /dev/full,
// and LPT1 behind real destinations (a file, a command).

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/host_dos.h"
#include "platform/printer/no_printer_device.h"
#include "platform/host/no_program_execution.h"
#include "platform/printer/command_printer.h"
#include "platform/printer/file_printer.h"
#include "tests/output/output_rig.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// A viewer over the host's DOS, with LPT1 behind the device given.
struct HostRig {
  HostRig(const std::vector<std::string>& lines, PrinterDevice& lpt1, const OutputDocument& settings = {})
      : bytes(OutputImage(lines, settings)),
        image(bytes.view()),
        dos(lpt1, programs, 0),
        pc(PcConfig{}, keys, process, files, dos.services(), sleeper),
        viewer(pc.machine(), image) {
    viewer.StartServices();
    viewer.Start();
  }
  bool HandleKeys() {
    try {
      while (keys.KeysLeft() > 0) viewer.mainLoop().HandleKey();
    } catch (const ScriptExhausted&) {
      return false;
    }
    return true;
  }
  std::string Bottom() { return RowText(viewer.run().screenRows); }
  std::string RowText(std::uint8_t row) {
    const auto cells = pc.Cells();
    std::string text;
    for (std::size_t col = 0; col < 80; ++col) text.push_back(static_cast<char>(cells[(row - 1u) * 160u + col * 2]));
    return text;
  }

  HandImage bytes;
  DocumentImage image;
  ScriptedKeyboard keys;
  TestProcess process;
  HostFileSystem files;
  RecordingSleeper sleeper;
  NoProgramExecution programs;
  HostDos dos;
  PcMachine pc;
  Viewer viewer;
};

const std::vector<std::string> kLines = {"Plain", "a\x06" "b\x05", "-C-hidden", "t\tx"};
const std::string kFileText = "\r\n\r\nPlain\r\na<b>\r\nt        x\r\n";

TEST(HostOutput, SendToARealFileByItsHostPath) {
  TempDir dir;
  NoPrinterDevice none;
  HostRig rig(kLines, none);
  const std::string path = (dir.path / "sent file.txt").string();
  rig.keys.Type("tw").Type(path).Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(ReadAll(path), kFileText);
}

TEST(HostOutput, AppendToARealFileKeepsItsContent) {
  TempDir dir;
  NoPrinterDevice none;
  HostRig rig(kLines, none);
  const fs::path path = dir.path / "old.txt";
  std::ofstream(path, std::ios::binary) << "old\n";
  rig.keys.Type("tw").Type(path.string()).Enter().Type("a");
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(ReadAll(path), "old\n" + kFileText);
}

TEST(HostOutput, EscWhileAppendingCutsTheRealFileBack) {
  TempDir dir;
  NoPrinterDevice none;
  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back("Line " + std::to_string(i));
  HostRig rig(many, none);
  const fs::path path = dir.path / "old.txt";
  const std::string before = "old content\r\n";
  std::ofstream(path, std::ios::binary) << before;
  rig.keys.Type("tw").Type(path.string()).Enter().Type("a").Pause(1000).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(ReadAll(path), before);
}

TEST(HostOutput, EscWhileOverwritingAPlainFileDeletesIt) {
  TempDir dir;
  NoPrinterDevice none;
  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back("Line " + std::to_string(i));
  HostRig rig(many, none);
  const fs::path path = dir.path / "old.txt";
  std::ofstream(path, std::ios::binary) << "old";
  rig.keys.Type("tw").Type(path.string()).Enter().Type("o").Pause(1000).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_FALSE(fs::exists(path));
}

TEST(HostOutput, DevFullGivesTheWriteError) {
  NoPrinterDevice none;
  HostRig rig(kLines, none);
  rig.keys.Type("tw").Type("/dev/full").Enter().Type("o");
  EXPECT_FALSE(rig.HandleKeys());  // the message waits for a key
  EXPECT_EQ(rig.Bottom().substr(0, 37), "  File write error.  Press any key.  ");
  EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST(HostOutput, PrintToAFileDestination) {
  TempDir dir;
  const fs::path path = dir.path / "lpt1.prn";
  FilePrinter printer(path.string());
  HostRig rig(kLines, printer);
  rig.keys.Type("phw").Type("13").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  const std::string header = std::string(72, ' ') + "1.\r\n\r\n\r\n\r\n\r\n\r\n";
  const std::string header2 = std::string(72, ' ') + "2.\r\n\r\n\r\n\r\n\r\n\r\n";
  const std::string header3 = std::string(72, ' ') + "3.\r\n\r\n\r\n\r\n\r\n\r\n";
  EXPECT_EQ(ReadAll(path), header + "Plain\r\n\x0C" + header2 + "a\x1B(s5Bb\x1B(s0B\r\n\x0C" + header3 +
                               "t        x\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(HostOutput, PrintThroughACommandThatCopiesItsInput) {
  TempDir dir;
  const fs::path path = dir.path / "copy.prn";
  CommandPrinter printer({"tee", path.string()});
  HostRig rig({"one"}, printer);
  rig.keys.Type("pew").Type("13").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(ReadAll(path), "\x1B" "C\x0D" + std::string(72, ' ') + "1.\r\n\r\n\r\n\r\n\r\n\r\none\r\n" +
                               "\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(HostOutput, ACommandFailureIsShownInWords) {
  CommandPrinter printer({"sh", "-c", "cat >/dev/null; echo 'no default destination' >&2; exit 1"});
  HostRig rig({"one"}, printer);
  rig.keys.Type("pew").Enter().Enter().Enter();
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.Bottom().substr(0, 43), "  Printer command: no default destination. ");
}

}  // namespace
