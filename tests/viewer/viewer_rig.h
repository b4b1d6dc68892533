#pragma once
// A viewer on a fresh modelled PC with a test document:
//
//   TestDocument doc(NumberedLines(100));
//   ViewerRig rig(doc);            // VGA colour, 25 rows unless a PcConfig is given
//   rig.Start();                   // start-up up to the first page
//   rig.Press().Extended(scan::PgDn);  rig.HandleKeys();
//   EXPECT_EQ(rig.view().topLine, 23);
//
// The document is copied into the viewer's state at construction: change its
// header before building the rig.

#include <cstdint>
#include <string>

#include "tests/support/test_pc.h"
#include "tests/viewer/test_document.h"
#include "app/viewer.h"

struct ViewerRig {
  explicit ViewerRig(const TestDocument& document, const PcConfig& config = {})
      : pc(config), viewer(pc.machine(), document.image()) {}

  // Screen output, window stack, keyboard, then start-up to the first screen.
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

  ViewerState& run() { return viewer.run(); }  // the viewer's part
  RunState& state() { return viewer.state(); }  // the whole run
  ViewState& view() { return viewer.run().view; }
  void MoveTo(std::uint16_t top) {
    view().topLine = top;
    view().linesAbove = static_cast<std::uint16_t>(top - 1);
  }
  // The text of a row with trailing blanks dropped.
  std::string Row(std::uint8_t row) { return pc.RowTrimmed(row); }

  TestPc pc;
  Viewer viewer;
};
