#pragma once
// What block output, send to file and printing keep between commands.

#include "platform/pstring.h"

struct OutputState {
  PString<80> sendFileName;  // the last file name of send to file; empty at start
};
