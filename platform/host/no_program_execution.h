#pragma once
// Program execution where none is provided: DOS answers that the function
// is not there. The terminal's hand-over execution takes its place.

#include "platform/dos.h"

class NoProgramExecution : public DosPrograms {
 public:
  DosError Execute(std::string_view, std::string_view) override { return DosError::kInvalidFunction; }
};
