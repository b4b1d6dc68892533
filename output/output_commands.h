#pragma once
// The output subsystem as the wiring builds it: the block and range rules,
// send to file and printing over one set of services.

#include "output/output_services.h"
#include "output/print_command.h"
#include "output/range_choice.h"
#include "output/send_to_file.h"

struct OutputCommands {
  OutputCommands(const OutputServices& services, PrinterDevice* jobs)
      : s(services), range(s), send(s, range), print(s, range, jobs) {}
  OutputServices s;           // what the commands work through
  RangeChoice range;          // B, TrackBlock, the range prompt
  SendToFileCommand send;     // T
  PrintCommand print;         // P
};
