#pragma once
// What every harness shares: a fresh modelled PC per input (scripted keys,
// files held in memory, a model DOS, no sleeping), a copy of its whole text
// memory to compare against, and the check that stops a run on a broken
// property (libFuzzer keeps the input that made it).

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/model/model_dos.h"
#include "platform/pc/pc_machine.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/test_process.h"

// Stops the run with the broken property's words.
#define FUZZ_CHECK(condition, ...)                                               \
  do {                                                                           \
    if (!(condition)) {                                                          \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                         \
      std::fprintf(stderr, "\n");                                                \
      std::abort();                                                              \
    }                                                                            \
  } while (false)

// Files by full path, in memory: a harness gives the bytes of HELP.DOC and
// the like without touching the host's disk.
class MemoryFiles : public FileSystem {
 public:
  bool IsRegularFile(const std::string& path) override { return files.count(FullPath(path)) > 0; }
  std::string FullPath(const std::string& path) override { return path.starts_with("/") ? path : "/" + path; }
  std::optional<std::string> ReadFile(const std::string& path) override;
  std::unique_ptr<FileReader> OpenForReading(const std::string& path) override;
  char PathSeparator() const override { return '/'; }
  char PathListSeparator() const override { return ':'; }

  std::map<std::string, std::string> files;  // full path -> contents
};

// Scripted keys, with a look at the machine just before each key is read
// (what the screen shows while a pop-up waits).
class HookedKeyboard : public ScriptedKeyboard {
 public:
  BiosKey ReadKey() override {
    if (beforeRead) beforeRead();
    return ScriptedKeyboard::ReadKey();
  }
  std::function<void()> beforeRead;  // called before every key read; may be empty
};

// Delays pass at once.
class NoSleeper : public Sleeper {
 public:
  void Sleep(unsigned) override {}
};

struct FuzzPc {
  explicit FuzzPc(const PcConfig& config = {}) : pc(config, keys, process, files, model.services, sleeper) {}

  HookedKeyboard keys;  // the keys the harness scripts
  TestProcess process;  // no arguments, no environment; Exit throws ProcessExited
  MemoryFiles files;    // HELP.DOC and the like, in memory
  NoSleeper sleeper;    // delays pass at once
  ModelDos model;       // DOS, with expanded memory and a printer
  PcMachine pc;         // the PC over all of them

  Machine& machine() { return pc.machine(); }
};

// Both text memories of the PC (B000h and B800h), as they are now.
struct TextMemory {
  std::vector<std::uint8_t> mono;    // B000h
  std::vector<std::uint8_t> colour;  // B800h
};
TextMemory CopyTextMemory(PcMachine& pc);

// Bytes of the visible screen: rows * 80 cells of two bytes at the start of
// the shown segment.
std::size_t ScreenBytes(PcMachine& pc);

// The first changed byte between two copies outside [from, to) of the shown
// segment (everything of the other segment counts as outside); empty if none.
struct Change {
  bool colourSegment;  // in B800h, else B000h
  std::size_t offset;  // byte offset in the segment
};
std::optional<Change> ChangeOutside(PcMachine& pc, const TextMemory& before, const TextMemory& after,
                                    std::size_t from, std::size_t to);
