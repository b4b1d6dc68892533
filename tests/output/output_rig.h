#pragma once
// A viewer on a fresh modelled PC (model DOS with its disks and printer)
// over a small hand-laid document, for the output tests:
//
//   OutputRig rig({"Line one", "a\x06" "bold\x05"}, {.outputLevel = 2});
//   rig.Start();
//   rig.Press().Type("tw").Type("OUT.TXT").Enter();
//   rig.HandleKeys();
//   EXPECT_EQ(rig.File("C:\\OUT.TXT"), "\r\n\r\nLine one\r\n...");
//
// Lines are given in their encoded form without the CR; the document has no
// phrase coding. When the script ends while the viewer waits for a key (a
// message on the bottom row), HandleKeys answers false and the screen still
// shows what was waiting.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/hand_image.h"
#include "tests/support/rig_basics.h"
#include "tests/support/test_pc.h"
#include "app/viewer.h"

struct OutputDocument {
  std::uint8_t outputLevel = 2;                 // 0 none, 1 print, 2 print and file, 3 block only
  std::uint16_t blockLimit = 10;                // largest block at level 3
  std::uint8_t leftMargin = 0;                  // blanks in front of every line
  std::uint8_t hiddenChar = 0x7E;               // the page-break mark
  std::vector<std::uint16_t> sections = {};     // first lines of the sections
};

inline HandImage OutputImage(const std::vector<std::string>& lines, const OutputDocument& settings) {
  HandImage bytes = MakeHandImage(lines, /*phraseCoded=*/false, /*firstChunkLines=*/0, /*unsetFill=*/0);
  DocumentHeader& h = bytes.header();
  h.ownBarColour = 0x70;
  h.ownTextColour = 0x07;
  h.title = PString<30>("Test");
  h.outputLevel = settings.outputLevel;
  h.blockLimit = settings.blockLimit;
  h.leftMargin = settings.leftMargin;
  h.hiddenChar = settings.hiddenChar;
  h.sectionCount = static_cast<std::uint8_t>(settings.sections.size());
  for (std::size_t i = 0; i < settings.sections.size(); ++i) h.sectionStart[i + 1] = settings.sections[i];
  return bytes;
}

struct OutputRig : RigBasics<OutputRig> {
  explicit OutputRig(const std::vector<std::string>& lines, const OutputDocument& settings = {},
                     const PcConfig& config = {})
      : bytes(OutputImage(lines, settings)), image(bytes.view()), pc(config), viewer(pc.machine(), image) {}
  OutputRig(const OutputRig&) = delete;
  OutputRig& operator=(const OutputRig&) = delete;

  // Every scripted key through the main loop; false when the script ran out
  // while the viewer waited for a key.
  bool HandleKeys() {
    try {
      while (pc.keys.KeysLeft() > 0) viewer.mainLoop().HandleKey();
    } catch (const ScriptExhausted&) {
      return false;
    }
    return true;
  }

  OutputState& output() { return viewer.state().output; }
  std::string Bottom() { return pc.RowTrimmed(BottomRow()); }
  std::optional<std::string> File(const std::string& path) { return pc.dos.Contents(path); }

  HandImage bytes;      // the document, laid out by hand
  DocumentImage image;  // the view of bytes the viewer reads
  TestPc pc;
  Viewer viewer;
};

// "Line 1", "Line 2", ... "Line n".
inline std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}

// The file text of lines from..to of Numbered: each line and CR LF.
inline std::string NumberedFileText(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "Line " + std::to_string(i) + "\r\n";
  return s;
}
