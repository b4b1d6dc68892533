#pragma once
// A viewer on a fresh modelled PC over a small hand-laid document, for the
// find tests:
//
//   SearchRig rig(NumberedText(1000), {200, 500});  // sections at 200 and 500
//   rig.Start();
//   rig.Press().Type("f").Type("Line 7").Enter().Type("g");
//   rig.HandleKeys();
//   EXPECT_EQ(rig.view().topLine, 1);
//
// Lines are given in their encoded form, without the CR; the document has no
// phrase coding, so every byte is a character unless it is an emphasis code.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/hand_image.h"
#include "tests/support/test_pc.h"
#include "viewer/app/viewer.h"

inline HandImage SearchImage(const std::vector<std::string>& lines, const std::vector<std::uint16_t>& sections) {
  HandImage bytes = MakeHandImage(lines, /*phraseCoded=*/false, /*firstChunkLines=*/0, /*unsetFill=*/0);
  DocumentHeader& h = bytes.header();
  h.ownBarColour = 0x80;
  h.ownTextColour = 0x07;
  h.ownEmphasis1Colour = 0x0C;
  h.ownEmphasis2Colour = 0x0A;
  h.ownEmphasis3Colour = 0x0E;
  h.title = PString<30>("Test");
  h.sectionCount = static_cast<std::uint8_t>(sections.size());
  for (std::size_t i = 0; i < sections.size(); ++i) h.sectionStart[i + 1] = sections[i];
  return bytes;
}

struct SearchRig {
  explicit SearchRig(const std::vector<std::string>& lines, const std::vector<std::uint16_t>& sections = {},
                     const PcConfig& config = {})
      : bytes(SearchImage(lines, sections)), image(bytes.view()), pc(config), viewer(pc.machine(), image) {}
  SearchRig(const SearchRig&) = delete;
  SearchRig& operator=(const SearchRig&) = delete;

  // Screen output, window stack, keyboard, then start-up to the first page.
  void Start() {
    viewer.StartServices();
    viewer.Start();
  }
  ScriptedKeyboard& Press() { return pc.keys; }
  // Handles every scripted key through the main loop; false once plain Q came.
  bool HandleKeys() {
    while (pc.keys.KeysLeft() > 0) {
      if (!viewer.mainLoop().HandleKey()) return false;
    }
    return true;
  }

  ViewState& view() { return viewer.run().view; }
  SearchState& search() { return viewer.state().search; }
  const ColourSet& colours() { return viewer.run().colours; }
  void MoveTo(std::uint16_t top) {
    view().topLine = top;
    view().linesAbove = static_cast<std::uint16_t>(top - 1);
  }
  std::string Row(std::uint8_t row) { return pc.RowTrimmed(row); }
  std::uint8_t BottomRow() { return viewer.run().screenRows; }

  HandImage bytes;      // the document, laid out by hand
  DocumentImage image;  // the view of bytes the viewer reads
  TestPc pc;
  Viewer viewer;
};

// "Line 1", "Line 2", ... "Line n".
inline std::vector<std::string> NumberedText(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}
