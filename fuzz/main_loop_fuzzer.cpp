// The main loop fed random keys over document images damaged at random, on
// the modelled PC with the model DOS behind it: its disks (send to file), its
// printer (print) and its program execution (the program list).
//
// Input:
// - byte 0: the document (a plain one with sections and output to files, one
//   with a menu, programs and a block limit, one of run lines under a menu
//   picture, the shipped index);
// - byte 1: the PC and its conditions: bits 0-1 the screen (VGA 25 rows,
//   VGA 50, EGA 43, MDA), bit 2 no expanded memory, bits 3-4 the printer
//   (ready, out of paper, missing, taking 200 bytes only), bits 5-6 the disk
//   (fine, 300 bytes free, writes failing after 200 bytes, 20 bytes free),
//   bit 7 the program run answering "file not found";
// - byte 2: the number of damages (0 to 8), then 4 bytes each: where (bits
//   0-1: the header's settings, menu and first lines; its section table and
//   the fields behind it; the first chunk's text; the last chunk's text),
//   the offset (two bytes, taken modulo the place's size) and the new byte.
//   A damage the validator refuses is undone, so that the image run is
//   always one the validator accepts;
// - the rest: the keys. A byte below 20h is a key of the table below (Enter,
//   Esc, Tab, Backspace, Ctrl-S and Ctrl-L as themselves, the others the
//   extended keys the loop knows; 00h takes the next byte as any scan code),
//   any other byte that character.
// When the keys run out inside a command, Esc, C and Enter follow in turn
// (every prompt and message leaves on Esc, the menu on C, its quit box on
// Esc, a yes-or-no question only on Enter, N or Y); then a plain Q.
//
// Properties:
// - every key handled ends: a command left with the keys used up returns
//   within kMostDrainKeys further keys;
// - whenever a key is read, the view lies inside the document: topLine within
//   1..lineCount, linesAbove = topLine - 1, hOffset at most 193, a bookmark a
//   view too; and nothing was written outside the screen's rows (the rest of
//   the shown text memory and all of the other segment as before start-up);
// - between commands no pop-up is open, the heap and the DOS file handles
//   are at their level after start-up, and nothing of a program run is left
//   (expanded memory, the swap file);
// - the loop returns false for plain Q (or q) and for no other key; after Q
//   no key more is read; a quit the reader confirmed ends with exit code 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/viewer.h"
#include "docbuild/document_builder.h"
#include "docstore/document_image.h"
#include "docstore/document_validator.h"
#include "fuzz/fuzz_pc.h"
#include "platform/printer_device.h"
#include "screen/keyboard.h"

namespace {

constexpr std::size_t kMostDamages = 8;
constexpr std::size_t kMostKeys = 1500;
constexpr unsigned kMostDrainKeys = 64;
constexpr std::uint8_t kMostHOffset = 193;  // Right stops at 186, the 8-column shift from 185 reaches 193
constexpr std::uint8_t kEsc = 27, kEnter = 13;
constexpr std::size_t kFirstLinesDamaged = 64;  // line starts of the first lines in the header's first place

const char* const kPlainSource =
    "title: Plain fuzz\n"
    "output-level: 2\n"
    "hidden-char: 7C\n"
    "left-margin: 2\n"
    "info: First information line\n"
    "info: Second\n"
    "---\n"
    "The first line, with {1}emphasis one{/1} and {2}two{/2} and {3}three{/3}.\n"
    "@section Second\n"
    "a{tab}tab and {ff}form feed and a {break}break\n"
    "-C-Screen only line\n"
    "A long line that runs past the right edge of the screen, on and on and on, with more words than "
    "any screen shows, so that sideways moves have something to move over: the end is here.\n"
    "@section Third\n"
    "the and of with from that this\n";

const char* const kMenuSource =
    "title: Menu fuzz\n"
    "menu: yes\n"
    "heading: HEADING ONE\n"
    "heading: Heading two\n"
    "output-level: 3\n"
    "block-limit: 10\n"
    "menu-style: 23\n"
    "info: The info box\n"
    "---\n"
    "Before the first section\n"
    "@section Chapter one\n"
    "[X:TOOL a  b] Run the tool\n"
    "[X-P:TOOL] Run the tool and pause\n"
    "[X-S:TOOL \"x y\" z] Run it swapped out\n"
    "[X:MISSING] A program that is not there\n"
    "@section Chapter two\n"
    "find me here, and find me there\n"
    "[X-P-S:TOOL -q] Both options\n"
    "@section Chapter three\n"
    "The last chapter's only line\n";

const char* const kRunsSource =
    "title: Runs fuzz\n"
    "menu: yes\n"
    "menu-picture: yes\n"
    "output-level: 1\n"
    "left-margin: 3\n"
    "---\n"
    "@section Pictures\n"
    "text before the runs\n"
    "@run plain '*'*10 x00*2 xB1*70\n"
    "@run coloured 1E:'#'*3 07:x1B*2 4F:xDB*200\n"
    "@section Text\n"
    "text after the runs\n"
    "@picture\n"
    "@run plain xB1*40\n"
    "picture text\n";

// The keys a control byte stands for: Enter, Esc, Tab, Backspace, Ctrl-S and
// Ctrl-L as themselves, every other one an extended key (character 0).
struct TableKey {
  std::uint8_t character;
  std::uint8_t scanCode;
};
constexpr std::array<TableKey, 32> kControlKeys = {{
    {0, 0},                 // 00: the next byte is the scan code
    {0, scan::Up},          {0, scan::Down},     {0, scan::PgUp},      {0, scan::PgDn},
    {0, scan::Home},        {0, scan::End},      {0, scan::Left},      {8, 0x0E},  // 08 Backspace
    {9, 0x0F},              // 09 Tab
    {0, scan::Right},       {0, scan::CtrlPgUp},
    {12, 0x26},             // 0C Ctrl-L
    {13, 0x1C},             // 0D Enter
    {0, scan::CtrlPgDn},    {0, scan::CtrlLeft}, {0, scan::CtrlRight}, {0, scan::F1},
    {0, scan::F10},
    {19, 0x1F},             // 13 Ctrl-S
    {0, scan::AltC},        {0, scan::ShiftTab}, {0, scan::Del},       {0, scan::Ins},
    {0, 0x64},              // Ctrl-F7
    {0, 0x68},              // Alt-F1
    {0, scan::ShiftF1},
    {kEsc, 0x01},           // 1B Esc
    {0, 0x56},              // Shift-F3
    {0, 0x71},              // Alt-F10
    {0, 0x43},              // F9
    {0, 0x3C},              // F2
}};

std::vector<std::uint8_t> Built(const std::string& source, const char* name) {
  const BuildResult built = BuildDocument(source, name);
  FUZZ_CHECK(built.ok(), "the harness's document %s is refused: %s", name, built.Messages().c_str());
  return built.image;
}

std::string ShippedIndex() {
  std::ifstream in(VIEWER_SOURCE_DIR "/documents/indexview.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  FUZZ_CHECK(!text.str().empty(), "no %s", VIEWER_SOURCE_DIR "/documents/indexview.txt");
  return text.str();
}

const std::vector<std::vector<std::uint8_t>>& BaseImages() {
  static const std::vector<std::vector<std::uint8_t>> images = {
      Built(kPlainSource, "plain.txt"), Built(kMenuSource, "menu.txt"), Built(kRunsSource, "runs.txt"),
      Built(ShippedIndex(), "indexview.txt")};
  return images;
}

// The bytes of a chunk up to its last line's CR: what damage there can reach.
std::size_t UsedChunkBytes(const std::vector<std::uint8_t>& image, std::size_t chunk) {
  const std::size_t from = kHeaderBytes + chunk * kChunkBytes;
  std::size_t used = kChunkBytes;
  while (used > 1 && image[from + used - 1] != '\r') --used;
  return used;
}

// Applies the damages one at a time, undoing each the validator refuses.
void Damage(std::vector<std::uint8_t>& image, const std::uint8_t* records, std::size_t count) {
  const auto* header = reinterpret_cast<const DocumentHeader*>(image.data());
  const std::size_t chunks = header->chunkCount;
  const std::size_t firstLines = std::min<std::size_t>(header->lineCount, kFirstLinesDamaged);
  const std::size_t settingsEnd = offsetof(DocumentHeader, lineStart) + 2 * firstLines;
  const std::size_t usedFirst = UsedChunkBytes(image, 0), usedLast = UsedChunkBytes(image, chunks - 1);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* r = records + 4 * i;
    const std::size_t offset = r[1] | (r[2] << 8);
    std::size_t at = 0;
    switch (r[0] % 4) {
      case 0: at = offset % settingsEnd; break;
      case 1: at = offsetof(DocumentHeader, sectionCount) + offset % (kHeaderBytes - offsetof(DocumentHeader, sectionCount)); break;
      case 2: at = kHeaderBytes + offset % usedFirst; break;
      default: at = kHeaderBytes + (chunks - 1) * kChunkBytes + offset % usedLast; break;
    }
    const std::uint8_t was = image[at];
    image[at] = r[3];
    if (!ValidateImageBytes(image.data(), image.size()).empty()) image[at] = was;
  }
}

PcConfig ScreenOf(std::uint8_t conditions) {
  switch (conditions & 3) {
    case 0: return {};
    case 1: return {.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = 50};
    case 2: return {.adapter = AdapterModel::EgaColour, .initialMode = 3, .rows = 43};
    default: return {.adapter = AdapterModel::Mda, .initialMode = 7};
  }
}

void SetConditions(FuzzPc& pc, std::uint8_t conditions) {
  using namespace printer_status;
  pc.model.SetEmsInstalled((conditions & 4) == 0);
  switch ((conditions >> 3) & 3) {
    case 1: pc.model.printer.status = static_cast<std::uint8_t>(kNotBusy | kSelected | kPaperOut); break;
    case 2: pc.model.printer.status.reset(); break;
    case 3: pc.model.printer.acceptLimit = 200; break;
    default: break;
  }
  switch ((conditions >> 5) & 3) {
    case 1: pc.model.disks.SetFreeBytes('C', 300); break;
    case 2: pc.model.disks.FailWritesAfter(200); break;
    case 3: pc.model.disks.SetFreeBytes('C', 20); break;
    default: break;
  }
  pc.model.programs.answer = (conditions & 0x80) != 0 ? DosError::kFileNotFound : DosError::kNone;
  // The program scribbles on the screen as a program would.
  pc.model.programs.whileRunning = [&pc](const ModelDosPrograms::Run&) {
    pc.machine().console.SetTextAttr(0x4E);
    for (int i = 0; i < 30; ++i) pc.machine().console.Write("program output ");
  };
}

BiosKey KeyOf(const std::uint8_t* keys, std::size_t size, std::size_t& at) {
  const std::uint8_t b = keys[at++];
  if (b >= 0x20) return {b, 0};
  if (b == 0) return {0, at < size ? keys[at++] : scan::Down};
  return {kControlKeys[b].character, kControlKeys[b].scanCode};
}

// Whether the text memory outside the shown screen's rows is as before:
// compared whole at every key read, so without a copy.
bool SameOutsideScreen(PcMachine& pc, const TextMemory& before) {
  const PcDisplayState& d = pc.display();
  const bool colourShown = VisibleSegment(d) == kColourSegment;
  const std::size_t screen = std::min(ScreenBytes(pc), d.monoMemory.size());
  const auto same = [&](const auto& now, const std::vector<std::uint8_t>& was, std::size_t from) {
    return std::memcmp(now.data() + from, was.data() + from, now.size() - from) == 0;
  };
  return same(d.monoMemory, before.mono, colourShown ? 0 : screen) &&
         same(d.colourMemory, before.colour, colourShown ? screen : 0);
}

// Between commands: no pop-up open, the heap (saved screen areas only) at its
// level after start-up, every file a command opened closed again, nothing of
// a program run left (expanded memory, the swap file).
void CheckBetweenCommands(FuzzPc& pc, const ViewerState& run, std::uint32_t heapLevel, int handleLevel,
                          const BiosKey& key) {
  FUZZ_CHECK(run.windows.depth == 0, "%u windows open after the key %02X/%02X", run.windows.depth, key.character,
             key.scanCode);
  FUZZ_CHECK(pc.machine().heap.BytesInUse() == heapLevel, "the heap holds %u bytes after the key %02X/%02X, not %u",
             pc.machine().heap.BytesInUse(), key.character, key.scanCode, heapLevel);
  FUZZ_CHECK(pc.model.files.OpenHandles() == handleLevel, "%d DOS handles open after the key %02X/%02X, not %d",
             pc.model.files.OpenHandles(), key.character, key.scanCode, handleLevel);
  FUZZ_CHECK(pc.model.ems.OpenHandles() == 0, "expanded memory still held after the key %02X/%02X", key.character,
             key.scanCode);
  for (char digit = '1'; digit <= '9'; ++digit) {
    const std::string swapFile = std::string("C:\\VWSWAP") + digit + ".$$$";
    FUZZ_CHECK(!pc.model.disks.Exists(swapFile), "%s left after the key %02X/%02X", swapFile.c_str(), key.character,
               key.scanCode);
  }
}

bool IsPlainQ(const BiosKey& key) { return key.character == 'Q' || key.character == 'q'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return -1;
  const std::vector<std::vector<std::uint8_t>>& bases = BaseImages();
  std::vector<std::uint8_t> bytes = bases[data[0] % bases.size()];
  const std::uint8_t conditions = data[1];
  const std::size_t damages = std::min<std::size_t>(data[2] % (kMostDamages + 1), (size - 3) / 4);
  Damage(bytes, data + 3, damages);
  const std::uint8_t* keyBytes = data + 3 + 4 * damages;
  const std::size_t keySize = size - 3 - 4 * damages;

  std::vector<BiosKey> keys;  // every key given to the keyboard, in the order it reads them
  for (std::size_t at = 0; at < keySize && keys.size() < kMostKeys;) keys.push_back(KeyOf(keyBytes, keySize, at));
  const std::size_t scripted = keys.size();

  const std::optional<DocumentImage> image = ViewImageBytes(bytes.data(), bytes.size());
  FUZZ_CHECK(image.has_value() && ValidateImageBytes(bytes.data(), bytes.size()).empty(),
             "the image run is not one the validator accepts");

  FuzzPc pc(ScreenOf(conditions));
  pc.files.files["/HELP.DOC"] = "Keys: what they do\r\nF: find\r\nQ: quit\r\n";
  pc.process.SetEnvironment("VIEWER_SWAP_DIR", "C:\\");
  pc.model.disks.AddFile("C:\\TOOL.EXE", "program");
  SetConditions(pc, conditions);
  for (const BiosKey& k : keys) pc.keys.Key(k.character, k.scanCode);

  Viewer viewer(pc.machine(), *image);
  ViewerState& run = viewer.run();
  bool started = false;
  TextMemory before;

  // The keys used up inside a command: Esc, C and Enter in turn, added only
  // when the viewer waits for a key (a poll between lines sees none waiting).
  unsigned drained = 0;
  unsigned idleSeen = 0;
  pc.keys.SetRefill([&](ScriptedKeyboard& k) {
    if (k.idleCalls() == idleSeen) return;
    idleSeen = k.idleCalls();
    ++drained;
    FUZZ_CHECK(drained <= kMostDrainKeys,
               "a command did not end after %u keys more (Esc, C and Enter in turn), %zu keys in", kMostDrainKeys,
               keys.size());
    static constexpr BiosKey kWayOut[] = {{kEsc, 0x01}, {'C', 0x2E}, {kEnter, 0x1C}};
    const BiosKey key = kWayOut[(drained - 1) % std::size(kWayOut)];
    keys.push_back(key);
    k.Key(key.character, key.scanCode);
  });

  pc.keys.beforeRead = [&] {
    const ViewState& v = run.view;
    if (started || v.topLine != 0) {
      FUZZ_CHECK(v.topLine >= 1 && v.topLine <= run.lineCount, "topLine %u outside 1..%u (key %u)", v.topLine,
                 run.lineCount, pc.keys.keysRead());
      FUZZ_CHECK(v.linesAbove == v.topLine - 1, "linesAbove %u with topLine %u", v.linesAbove, v.topLine);
      FUZZ_CHECK(v.hOffset <= kMostHOffset, "hOffset %u past %u", v.hOffset, kMostHOffset);
      FUZZ_CHECK(v.bookmarkTop == 0 || (v.bookmarkTop <= run.lineCount && v.bookmarkLinesAbove == v.bookmarkTop - 1 &&
                                        v.bookmarkHOffset <= kMostHOffset),
                 "the bookmark %u/%u/%u is no view", v.bookmarkTop, v.bookmarkLinesAbove, v.bookmarkHOffset);
    }
    if (SameOutsideScreen(pc.pc, before)) return;
    const auto change = ChangeOutside(pc.pc, before, CopyTextMemory(pc.pc), 0, ScreenBytes(pc.pc));
    FUZZ_CHECK(!change, "%s byte %zu written, outside the screen's %u rows (key %u)",
               change->colourSegment ? "B800h" : "B000h", change->offset, pc.pc.Rows(), pc.keys.keysRead());
  };

  try {
    viewer.StartServices();
    before = CopyTextMemory(pc.pc);
    viewer.Start();
    started = true;
    const std::uint32_t heapLevel = pc.machine().heap.BytesInUse();
    const int handleLevel = pc.model.files.OpenHandles();
    for (;;) {
      if (pc.keys.KeysLeft() == 0) {
        const BiosKey q{'Q', 0x10};
        keys.push_back(q);
        pc.keys.Key(q.character, q.scanCode);
      }
      drained = 0;
      const unsigned commandKey = pc.keys.keysRead();
      const bool goesOn = viewer.mainLoop().HandleKey();
      FUZZ_CHECK(commandKey < keys.size(), "the main loop read no key");
      const BiosKey key = keys[commandKey];
      FUZZ_CHECK(goesOn != IsPlainQ(key), "the loop %s after the key %02X/%02X", goesOn ? "went on" : "ended",
                 key.character, key.scanCode);
      if (!goesOn) {
        FUZZ_CHECK(pc.keys.keysRead() == commandKey + 1, "Q read %u keys more", pc.keys.keysRead() - commandKey - 1);
        break;
      }
      CheckBetweenCommands(pc, run, heapLevel, handleLevel, key);
    }
  } catch (const ProcessExited& e) {
    FUZZ_CHECK(e.code == 0, "the process ended with exit code %d (%s)", e.code, e.reason.c_str());
  } catch (const ScriptExhausted&) {
    FUZZ_CHECK(false, "a key was read with none given (%zu scripted)", scripted);
  }
  return 0;
}
