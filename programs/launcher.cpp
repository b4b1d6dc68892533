#include "programs/launcher.h"

#include <optional>
#include <string>

#include "programs/program_search.h"
#include "programs/swap_file_name.h"

void Launcher::LaunchProgram(std::string_view name, std::string_view params, SwapChoice swap) {
  // The tag's name is code page 437 text; the disk's names may be in another set.
  const std::optional<std::string> path =
      FindProgram(dos_.files, dos_.disks, machine_.files.PathSeparator(),
                  ProgramSearchDirectories(machine_.process, machine_.files), dos_.programs.ProgramName(name));
  if (!path) {
    state_.launchResult = kLaunchNotFound;
    return;
  }
  // The swap file is chosen in every case, also when the viewer stays in memory.
  const String255 swapFile = ChooseSwapFile(dos_.files, dos_.disks, SwapDirectory(machine_.process),
                                            machine_.files.PathSeparator(), state_.swapFileDigit);
  // A path longer than the core block holds runs with the viewer resident:
  // the swapper could not run it.
  const bool swappable = path->size() <= kMaxProgramPath;
  if (swap == SwapChoice::kNever || !swappable || !hooks_.prepareSwap ||
      !hooks_.prepareSwap(hooks_.regionEnd(), swapFile.view())) {
    ExecResident(*path, params);
    return;
  }
  // The swapper copies the whole run's record out and back: this record
  // included. Keep the result in a local until it is back.
  const std::uint16_t result = hooks_.runSwappedOut(*path, params);
  state_.launchResult = result;
  hooks_.releaseSwap();
}

void Launcher::ExecResident(std::string_view path, std::string_view params) {
  const DosError error = dos_.programs.Execute(path, params.substr(0, kMaxCommandTail));
  state_.launchResult = static_cast<std::uint16_t>(error);
}
