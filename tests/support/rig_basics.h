#pragma once
// What every rig of a viewer on a modelled PC does the same way: start the
// viewer, script keys, run them through the main loop, and place the view.
// A rig derives from RigBasics<itself> and has members `pc` (with `keys`)
// and `viewer`:
//
//   struct MyRig : RigBasics<MyRig> { TestPc pc; Viewer viewer; ... };

#include <cstdint>

#include "app/viewer.h"
#include "tests/support/scripted_keyboard.h"

template <typename Rig>
struct RigBasics {
  // Screen output, window stack, keyboard, then start-up to the first screen.
  void Start() {
    self().viewer.StartServices();
    self().viewer.Start();
  }
  ScriptedKeyboard& Press() { return self().pc.keys; }
  // Handles every scripted key through the main loop; false once plain Q came.
  bool HandleKeys() {
    while (self().pc.keys.KeysLeft() > 0) {
      if (!self().viewer.mainLoop().HandleKey()) return false;
    }
    return true;
  }
  ViewState& view() { return self().viewer.run().view; }
  void MoveTo(std::uint16_t top) {
    view().topLine = top;
    view().linesAbove = static_cast<std::uint16_t>(top - 1);
  }
  std::uint8_t BottomRow() { return self().viewer.run().screenRows; }

 private:
  Rig& self() { return static_cast<Rig&>(*this); }
};
