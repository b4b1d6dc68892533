#pragma once
// Finding the file of a program named in a tag: the name as given, then the
// path list, then the name with ".com", then with ".exe".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/process.h"

// The directories the search walks after the name by itself: the PATH
// entries in order, and last the directory of the running program (so that
// a program installed beside the viewer is found wherever it is started).
std::vector<std::string> ProgramSearchDirectories(const Process& process, const FileSystem& files);

// Which directory entries FindEntry accepts: a name given as it is may be
// any entry; one found along the path list must be a file.
enum class EntryKind { kAny, kFileOnly };

// The path of the directory entry for path (directories and volume labels
// only for EntryKind::kAny), as the disk spells it: tags name programs in
// capitals, and DOS names are case-blind, host names mostly in lower case.
std::optional<std::string> FindEntry(DosFiles& dos, std::string_view path, EntryKind kind, char separator);

// A relative path completed with the current directory, from the root.
std::string CompletedPath(DosDisks& disks, char separator, const std::string& path);

// The program's path, completed to a full path; empty when nothing was found.
// separator goes between a directory and a name.
std::optional<std::string> FindProgram(DosFiles& dos, DosDisks& disks, char separator,
                                       const std::vector<std::string>& directories, std::string_view name);
