#pragma once
// A fresh modelled PC for one test: scripted keyboard, test process, the
// host file system (t.files.readFailsAfter makes its reads fail), a model
// DOS (disks, LPT1 and its printer, expanded memory, program execution)
// and a sleeper that only records. Build one per
// test:
//
//   TestPc t({.adapter = AdapterModel::Cga, .initialMode = 3});
//   t.keys.Type("abc").Enter();
//   ScreenOutputState out;  ScreenOutput screen(t.machine(), out);  ...
//   EXPECT_EQ(t.RowText(1).substr(0, 3), "abc");
//   EXPECT_EQ(t.AttrAt(1, 1), 0x1F);
//
// Rows and columns are 1-based. RowText gives the 80 CP437 bytes of a row as
// shown (the visible page of the current mode); RowTrimmed drops trailing blanks.
// The model DOS: t.dos (drives, files, the date, failures), t.printer (what
// LPT1 received, its status bits), t.ems (expanded memory; t.SetEmsInstalled
// removes it), t.programs (what DOS was asked to run, the error it answers);
// t.model.services is the Dos the machine holds.
// EXPECT_EXIT_CODE(code, statement) checks that statement ends the process
// with that code (ProcessExited); a test whose program waits for a key past
// the end of the script fails with ScriptExhausted.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/model/model_dos.h"
#include "platform/pc/pc_machine.h"
#include "tests/support/faulty_host_files.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/test_process.h"

// Delay without sleeping: counts the calls and the time asked for.
class RecordingSleeper : public Sleeper {
 public:
  void Sleep(unsigned milliseconds) override {
    ++calls;
    totalMilliseconds += milliseconds;
  }
  unsigned calls = 0;                  // Delay calls
  unsigned long totalMilliseconds = 0;  // time they asked for
};

struct TestPc {
  explicit TestPc(const PcConfig& config = {});

  ScriptedKeyboard keys;
  TestProcess process;
  FaultyHostFiles files;  // the host's, with a read failure a test may set
  RecordingSleeper sleeper;
  ModelDos model;                       // the whole model DOS
  ModelFileSystem& dos = model.disks;   // drives, files, the date, failures
  ModelPrinter& printer = model.printer;  // behind LPT1 and the printer BIOS
  ModelEms& ems = model.ems;            // expanded memory (installed at first)
  ModelDosPrograms& programs = model.programs;  // program execution
  PcMachine pc;

  void SetEmsInstalled(bool installed) { model.SetEmsInstalled(installed); }

  Machine& machine() { return pc.machine(); }
  std::string RowText(std::uint8_t row);
  std::string RowTrimmed(std::uint8_t row);
  std::uint8_t CharAt(std::uint8_t column, std::uint8_t row);
  std::uint8_t AttrAt(std::uint8_t column, std::uint8_t row);
  // The attributes of columns first..last of a row.
  std::vector<std::uint8_t> RowAttrs(std::uint8_t row, std::uint8_t first, std::uint8_t last);
  // The visible cursor, 1-based; CursorVisible false when hidden.
  std::uint8_t CursorColumn() { return pc.CursorColumn(); }
  std::uint8_t CursorRow() { return pc.CursorRow(); }
  bool CursorVisible() { return pc.CursorVisible(); }
  // Status port reads so far (each retrace wait reads it at least once).
  std::uint32_t StatusReads() { return pc.display().statusReads; }
};

// Runs statement; it must end the process with the exit code.
#define EXPECT_EXIT_CODE(expectedCode, statement)                                   \
  do {                                                                              \
    bool exited_ = false;                                                           \
    try {                                                                           \
      statement;                                                                    \
    } catch (const ProcessExited& e) {                                              \
      exited_ = true;                                                               \
      EXPECT_EQ(e.code, (expectedCode)) << "exit code of: " #statement;             \
    }                                                                               \
    EXPECT_TRUE(exited_) << "the process did not end in: " #statement;              \
  } while (false)
