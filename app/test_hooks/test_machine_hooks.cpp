// The test-only variants of the programs: the test settings read, and the
// heap's size, a crashing keyboard and a DOS with one fault injected as they
// ask.

#include <memory>

#include "app/machine_hooks.h"
#include "app/test_hooks/crashing_keyboard.h"
#include "app/test_hooks/fault_injecting_dos.h"
#include "app/test_hooks/test_settings.h"

namespace {

class TestMachineHooks : public MachineHooks {
 public:
  std::string Read(const EnvironmentLookup& environment) override {
    TestSettingsResult read = ReadTestSettings(environment);
    settings_ = read.settings;
    return read.error;
  }
  void Configure(PcConfig& config) override {
    if (settings_.heapBytes) config.heapBytes = *settings_.heapBytes;
  }
  KeyboardBios& Keyboard(KeyboardBios& terminal) override {
    if (settings_.crash == TestCrash::kNone) return terminal;
    crashing_ = std::make_unique<CrashingKeyboard>(terminal, settings_.crash);
    return *crashing_;
  }
  Dos& Services(Dos& host) override {
    if (settings_.swapFault == SwapFault::kNone) return host;
    faulty_ = std::make_unique<FaultInjectingDos>(host, settings_.swapFault);
    return faulty_->services();
  }

 private:
  TestSettings settings_;
  std::unique_ptr<CrashingKeyboard> crashing_;
  std::unique_ptr<FaultInjectingDos> faulty_;
};

}  // namespace

std::unique_ptr<MachineHooks> ProgramMachineHooks() { return std::make_unique<TestMachineHooks>(); }
