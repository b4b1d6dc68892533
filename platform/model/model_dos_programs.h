#pragma once
// Program execution for tests: records every program the viewer asks DOS to
// run and answers the DOS error a test chose; a test can also act while the
// "program" runs (look at the swapped-out viewer, say).

#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"

class ModelDosPrograms : public DosPrograms {
 public:
  struct Run {
    std::string path;         // the program path as given
    std::string commandTail;  // the command tail as given
  };

  DosError Execute(std::string_view programPath, std::string_view commandTail) override {
    runs.push_back(Run{std::string(programPath), std::string(commandTail)});
    if (whileRunning) whileRunning(runs.back());
    return answer;
  }

  DosError answer = DosError::kNone;           // what Execute answers
  std::vector<Run> runs;                       // every Execute, in order
  std::function<void(const Run&)> whileRunning;  // called inside Execute when set
};
