#pragma once
// Finding HELP.DOC at start-up: the current directory, then each directory of
// PATH, and last the directory that holds the running program.

#include "platform/process.h"
#include "platform/pstring.h"

inline constexpr const char* kHelpFileName = "HELP.DOC";

// The full path of the first regular file named HELP.DOC on the search list,
// or empty when there is none (or its full path does not fit).
String255 FindHelpFile(const Process& process, FileSystem& files);
