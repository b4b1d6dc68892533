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

// Whether a launch swaps the viewer out when it can (a tag's option S says
// never: the program runs with the viewer left in memory).
enum class SwapChoice { kWhenPossible, kNever };

class Launcher {
 public:
  Launcher(Machine& machine, Dos& dos, ProgramState& state, const SwapHooks& hooks)
      : machine_(machine), dos_(dos), state_(state), hooks_(hooks) {}

  void LaunchProgram(std::string_view name, std::string_view params, SwapChoice swap);
  void ExecResident(std::string_view path, std::string_view params);

 private:
  Machine& machine_;
  Dos& dos_;
  ProgramState& state_;
  const SwapHooks& hooks_;
};
