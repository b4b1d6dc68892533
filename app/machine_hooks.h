#pragma once
// What a test-only build of a program changes in the PC it runs on, so that
// the tests can make the built programs end in every way they can end. The
// programs users get are linked with none (app/program/no_test_hooks.cpp);
// the test-only variants with the test settings (app/test_hooks/).

#include <memory>
#include <string>

#include "platform/dos.h"
#include "platform/keyboard_bios.h"
#include "platform/pc/pc_machine.h"
#include "platform/terminal/terminal_settings.h"

class MachineHooks {
 public:
  virtual ~MachineHooks() = default;
  // Reads the hooks' settings before the terminal is taken; the problem with
  // a wrong one in words, empty when there is none.
  virtual std::string Read(const EnvironmentLookup& environment) = 0;
  // The PC's configuration, changed where a hook says so.
  virtual void Configure(PcConfig& config) = 0;
  // The keyboard and the DOS the PC gets, over the real ones; they live as
  // long as the hooks.
  virtual KeyboardBios& Keyboard(KeyboardBios& terminal) = 0;
  virtual Dos& Services(Dos& host) = 0;
};

// The PC as it is.
class NoMachineHooks : public MachineHooks {
 public:
  std::string Read(const EnvironmentLookup&) override { return {}; }
  void Configure(PcConfig&) override {}
  KeyboardBios& Keyboard(KeyboardBios& terminal) override { return terminal; }
  Dos& Services(Dos& host) override { return host; }
};

// The hooks the program is linked with: none in the programs users get.
std::unique_ptr<MachineHooks> ProgramMachineHooks();
