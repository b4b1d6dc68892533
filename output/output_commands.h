#pragma once
// The output subsystem as the wiring builds it: the block and range rules,
// send to file and printing over one set of services.

#include "output/output_services.h"
#include "output/print_command.h"
#include "output/range_choice.h"
#include "output/send_to_file.h"

struct OutputCommands {
  explicit OutputCommands(const OutputServices& services) : s(services), range(s), send(s, range), print(s, range) {}
  OutputCommands(const OutputCommands&) = delete;  // the commands hold references to s and range
  OutputCommands& operator=(const OutputCommands&) = delete;
  OutputServices s;           // what the commands work through
  RangeChoice range;          // B, TrackBlock, the range prompt
  SendToFileCommand send;     // T
  PrintCommand print;         // P
};
