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

#include "tests/support/rig_basics.h"
#include "tests/support/test_pc.h"
#include "tests/support/test_document.h"
#include "app/viewer.h"

struct ViewerRig : RigBasics<ViewerRig> {
  explicit ViewerRig(const TestDocument& document, const PcConfig& config = {})
      : pc(config), viewer(pc.machine(), document.image()) {}

  ViewerState& run() { return viewer.run(); }  // the viewer's part
  RunState& state() { return viewer.state(); }  // the whole run
  // The text of a row with trailing blanks dropped.
  std::string Row(std::uint8_t row) { return pc.RowTrimmed(row); }

  TestPc pc;
  Viewer viewer;
};
