/*
 * Looks up a program on disk by trying candidate paths in a fixed order and returns the first hit,
 * completed from the root. FindProgram drives the search through SearchList, and each candidate
 * goes through FindEntry, which yields the disk's own spelling or nothing. CompletedPath is
 * applied once, to the hit, so the lookups themselves work on paths as given.
 */
#include "programs/program_search.h"

namespace {

bool IsRunnableEntry(const DosDirEntry& entry) {
  return (entry.attributes & (dos_attr::kDirectory | dos_attr::kVolume)) == 0;
}

// The first of name by itself and name in each directory that is a file.
std::optional<std::string> SearchList(DosFiles& dos, char separator, const std::vector<std::string>& directories,
                                      std::string_view name) {
  if (auto found = FindEntry(dos, name, EntryKind::kFileOnly, separator)) return found;
  for (const std::string& directory : directories) {
    if (directory.empty()) continue;
    std::string candidate = directory;
    if (candidate.back() != separator) candidate.push_back(separator);
    candidate.append(name);
    if (auto found = FindEntry(dos, candidate, EntryKind::kFileOnly, separator)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> ProgramSearchDirectories(const Process& process, const FileSystem& files) {
  std::vector<std::string> directories;
  const std::string list = process.Environment("PATH").value_or("");
  std::size_t start = 0;
  // With ";" as the separator, "A;;B" gives A and B: the empty entry has end equal to start and is
  // skipped. After the last entry start lies past the size, which ends the loop.
  while (start <= list.size()) {
    std::size_t end = list.find(files.PathListSeparator(), start);
    if (end == std::string::npos) end = list.size();
    if (end > start) directories.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  const std::string own = process.ProgramDirectory();
  if (!own.empty()) directories.push_back(own);
  return directories;
}

std::optional<std::string> FindEntry(DosFiles& dos, std::string_view path, EntryKind kind, char) {
  const DosResult<std::string> spelled = dos.SpelledOnDisk(path);
  if (!spelled.ok()) return std::nullopt;
  const DosResult<DosDirEntry> entry = dos.FindFirst(spelled.value, dos_attr::kAnyAttribute);
  if (!entry.ok() || (kind == EntryKind::kFileOnly && !IsRunnableEntry(entry.value))) return std::nullopt;
  return spelled.value;
}

std::string CompletedPath(DosDisks& disks, char separator, const std::string& path) {
  const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && path[1] == ':'));
  if (absolute) return path;
  const DosResult<std::string> current = disks.CurrentDirectory(0);
  std::string full(1, separator);
  // A current directory of DOCS\OLD with the separator "/" and the path run.com gives
  // /DOCS/OLD/run.com; when the directory is empty the result is /run.com.
  if (current.ok() && !current.value.empty()) {
    // DOS gives the directory with its own separator.
    for (char c : current.value) full.push_back(c == '\\' ? separator : c);
    full.push_back(separator);
  }
  return full + path;
}

std::optional<std::string> FindProgram(DosFiles& dos, DosDisks& disks, char separator,
                                       const std::vector<std::string>& directories, std::string_view name) {
  // Without this an empty name would go on to be looked up as ".com" and ".exe".
  if (name.empty()) return std::nullopt;
  // The name as given, relative to the current directory: any entry.
  std::optional<std::string> found = FindEntry(dos, name, EntryKind::kAny, separator);
  if (!found) found = SearchList(dos, separator, directories, name);
  // The whole list is tried with .com before .exe, so a .com late in the list wins over an .exe in
  // the current directory. A name with a dot in it gets neither ending.
  if (!found && name.find('.') == std::string_view::npos) {
    found = SearchList(dos, separator, directories, std::string(name) + ".com");
    if (!found) found = SearchList(dos, separator, directories, std::string(name) + ".exe");
  }
  if (!found) return std::nullopt;
  return CompletedPath(disks, separator, *found);
}
