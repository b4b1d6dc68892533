// The programs users get: the PC as it is, no test setting read.

#include "app/machine_hooks.h"

std::unique_ptr<MachineHooks> ProgramMachineHooks() { return std::make_unique<NoMachineHooks>(); }
