#pragma once
// Putting docbuild's outputs in place, all or nothing. Each output that is
// a file is written under a temporary name beside its target and renamed
// into place only when every output is complete; an existing file replaced
// keeps its permissions and, when it can, its owner. A symbolic link is
// written through to its target; a device or FIFO is written straight into.
// On any failure every file that existed is left exactly as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "docbuild/input_files.h"

struct OutputFile {
  std::string path;         // where it goes
  std::string bytes;        // its contents (after the copied bytes below)
  bool executable = false;  // give it execute permission (a program)
  std::string copyFrom{};   // when not empty: a file whose first copyBytes bytes come first,
  std::uint64_t copyBytes = 0;  // copied in pieces (a program is never held whole)
};

// A file that was read and must not be written over, whatever the name of
// the output that reaches it.
struct GuardedFile {
  std::string description;  // what it is, for the refusal: "the source document doc.txt"
  FileIdentity identity;    // which file it is
};

// Writes every file or none. Refuses, before writing anything, an empty
// name, a directory, a socket, an output that is one of guarded or that
// another output names too. On failure error says why in words and no file
// (not even a temporary one) is left behind.
bool WriteAllOrNothing(const std::vector<OutputFile>& files, std::string& error,
                       const std::vector<GuardedFile>& guarded = {});
