#pragma once
// The program launcher: finds the program file, picks the swap file's name,
// and runs the program with the viewer swapped out (through SwapHooks) or
// left in memory. Its outcome is launchResult.

#include <string_view>

#include "platform/dos.h"
#include "platform/machine.h"
#include "programs/program_state.h"
#include "programs/swapper.h"

inline constexpr std::uint16_t kLaunchRan = 0;
inline constexpr std::uint16_t kLaunchNotFound = 2;
inline constexpr std::uint16_t kLaunchNoMemory = 8;

class Launcher {
 public:
  Launcher(Machine& machine, Dos& dos, ProgramState& state, const SwapHooks& hooks)
      : machine_(machine), dos_(dos), state_(state), hooks_(hooks) {}

  void LaunchProgram(std::string_view name, std::string_view params, bool noSwap);
  void ExecResident(std::string_view path, std::string_view params);

 private:
  Machine& machine_;
  Dos& dos_;
  ProgramState& state_;
  const SwapHooks& hooks_;
};
