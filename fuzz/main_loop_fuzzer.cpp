// The main loop fed keys over a document image damaged at random, when the
// validator still accepts it: find, the menu, block marking, send to file,
// printing and program runs over the model DOS, whose printer misbehaves
// as the input says (fails part way, is slow to take bytes or to end a job).
//
// Input: a byte telling how many damage pairs follow and how the printer
// behaves, the pairs (a 16-bit offset into the image, a byte to put there),
// then the keys, one byte each, looked up in a table of the viewer's keys.
//
// Properties whenever the viewer waits for the next command: the view keeps
// its rules (top line within the document, the lines above it counted, the
// sideways offset within its bound, the section and the block within the
// document), no pop-up is left on the window stack, the heap is back at its
// level, and every file handle a command opened is closed again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "docbuild/document_builder.h"
#include "docstore/document_image.h"
#include "docstore/document_validator.h"
#include "fuzz/fuzz_pc.h"
#include "screen/keyboard.h"
#include "app/viewer.h"

namespace {

constexpr std::uint8_t kMostHOffset = 193;

constexpr const char* kSource =
    "title: Fuzzed\n"
    "menu: yes\n"
    "heading: FUZZED\n"
    "info: a document for the main loop fuzzer\n"
    "output-level: 2\n"
    "block-limit: 20\n"
    "left-margin: 2\n"
    "---\n"
    "{1}FUZZED{/1}\n"
    "@section First\n"
    "Some {2}plain{/2} text, a tab\there, a page break{break}\n"
    "-C-on the screen only\n"
    "@run coloured 2A:'*'*5 07:' '*3 2E:x0F*2\n"
    "@section Second\n"
    "[X -P:TOOL one two] Run the tool\n"
    "needle in a line, and another needle{ff}\n"
    "@section Third\n"
    "The last lines\n"
    "of the document.\n";

const std::vector<std::uint8_t>& BaseImage() {
  static const std::vector<std::uint8_t> image = BuildDocument(kSource, "fuzz.txt", PhraseParse::kOptimal).image;
  return image;
}

struct Key {
  std::uint8_t character;
  std::uint8_t scan;
};

// The keys the viewer knows, and a few answers to its prompts.
constexpr Key kKeys[] = {
    {0, scan::Down}, {0, scan::Up},   {0, scan::PgDn}, {0, scan::PgUp}, {0, scan::Home}, {0, scan::End},
    {0, scan::Right}, {0, scan::Left}, {'\t', 0x0F},       {' ', 0x39},       {'+', 0x0D},     {'-', 0x0C},
    {'f', 0x21},     {'r', 0x13},     {'g', 0x22},         {'l', 0x26},       {'b', 0x30},     {'t', 0x14},
    {'p', 0x19},     {'x', 0x2D},     {'m', 0x32},         {'i', 0x17},       {'h', 0x23},     {'s', 0x1F},
    {'w', 0x11},     {'c', 0x2E},     {'e', 0x12},         {'a', 0x1E},       {'o', 0x18},     {'y', 0x15},
    {'n', 0x31},     {'1', 0x02},     {'3', 0x04},         {13, 0x1C},        {27, 0x01},      {8, 0x0E},
    {'q', 0x10},     {0, scan::F1},
};

struct Checker {
  Viewer& viewer;
  FuzzPc& pc;
  std::uint32_t heapLevel;
  int handleLevel;

  void BetweenCommands() const {
    const ViewerState& run = viewer.run();
    const ViewState& v = run.view;
    const std::uint16_t most = std::max<std::uint16_t>(run.lineCount, 1);
    FUZZ_CHECK(v.topLine >= 1 && v.topLine <= most, "topLine %u of %u lines", v.topLine, run.lineCount);
    FUZZ_CHECK(v.linesAbove == v.topLine - 1, "linesAbove %u, topLine %u", v.linesAbove, v.topLine);
    FUZZ_CHECK(v.hOffset <= kMostHOffset, "hOffset %u", v.hOffset);
    FUZZ_CHECK(v.currentSection <= run.header.sectionCount, "currentSection %u of %u", v.currentSection,
               run.header.sectionCount);
    if (v.marking) {
      FUZZ_CHECK(v.blockFirst >= 1 && v.blockFirst <= v.blockLast && v.blockLast <= run.lineCount,
                 "block %u..%u of %u lines", v.blockFirst, v.blockLast, run.lineCount);
    }
    FUZZ_CHECK(run.windows.depth == 0, "%u windows left open", run.windows.depth);
    FUZZ_CHECK(pc.machine().heap.BytesInUse() == heapLevel, "heap %u bytes, not %u", pc.machine().heap.BytesInUse(),
               heapLevel);
    FUZZ_CHECK(pc.model.files.OpenHandles() == handleLevel, "%d handles open, not %d", pc.model.files.OpenHandles(),
               handleLevel);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return -1;
  const std::vector<std::uint8_t>& base = BaseImage();
  if (base.empty()) return 0;
  std::vector<std::uint8_t> bytes = base;
  const std::size_t pairs = data[0] & 7u;
  const std::uint8_t printerWay = data[0] >> 3;
  std::size_t at = 1;
  for (std::size_t i = 0; i < pairs && at + 3 <= size; ++i, at += 3) {
    const std::size_t offset = (data[at] | (data[at + 1] << 8)) % bytes.size();
    bytes[offset] = data[at + 2];
  }
  if (!ValidateImageBytes(bytes.data(), bytes.size()).empty()) return 0;
  const std::optional<DocumentImage> image = ViewImageBytes(bytes.data(), bytes.size());
  if (!image) return 0;

  FuzzPc pc;
  // The printer takes a part and then fails, is slow to take bytes, or slow
  // to end a job. (One that stops for good would be waited for until Esc,
  // which a script that has run out never gives.)
  switch (printerWay % 4) {
    case 1: pc.model.printer.acceptLimit = printerWay * 37u; break;
    case 2: pc.model.printer.slowPolls = printerWay % 5; break;
    case 3: pc.model.printer.endPolls = printerWay; break;
    default: break;
  }
  for (; at < size; ++at) {
    const Key& k = kKeys[data[at] % std::size(kKeys)];
    pc.keys.Key(k.character, k.scan);
  }
  Viewer viewer(pc.machine(), *image);
  try {
    viewer.StartServices();
    viewer.Start();
    const Checker check{viewer, pc, pc.machine().heap.BytesInUse(), pc.model.files.OpenHandles()};
    while (pc.keys.KeysLeft() > 0) {
      viewer.mainLoop().HandleKey();
      check.BetweenCommands();
    }
  } catch (const ScriptExhausted&) {
  } catch (const ProcessExited&) {
  }
  return 0;
}
