#pragma once
// Finding HELP.DOC at start-up: the current directory, then each directory of
// PATH, then the directory that holds the running program (the build tree
// keeps it there), and last the data directory of an installed program,
// share/docviewer beside the bin/ that holds it.

#include "platform/process.h"
#include "platform/pstring.h"

inline constexpr const char* kHelpFileName = "HELP.DOC";
// Where cmake --install puts it, from the installed program's directory.
inline constexpr const char* kInstalledHelpDirectory = "../share/docviewer";

// The full path of the first regular file named HELP.DOC on the search list,
// or empty when there is none (or its full path does not fit).
String255 FindHelpFile(const Process& process, FileSystem& files);
