/*
 * Looks for the help file by building one candidate path after another and returning the first
 * that passes Try. A candidate that is no regular file, or whose full path does not fit, is passed
 * over and the search goes on.
 */
#include "viewer/help_file_search.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

std::string JoinPath(const std::string& directory, char separator) {
  std::string path = directory;
  // back() needs a non-empty directory; the callers skip empty ones before they get here.
  if (path.back() != separator) path += separator;
  return path + kHelpFileName;
}

// Tries one candidate; the full path when it names a regular file that fits.
std::optional<String255> Try(FileSystem& files, const std::string& candidate) {
  if (!files.IsRegularFile(candidate)) return std::nullopt;
  const std::string full = files.FullPath(candidate);
  if (full.empty() || full.size() > String255::capacity()) return std::nullopt;
  return String255(full);
}

}  // namespace

String255 FindHelpFile(const Process& process, FileSystem& files) {
  const char separator = files.PathSeparator();
  if (auto found = Try(files, kHelpFileName)) return *found;

  const std::string path = process.Environment("PATH").value_or("");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(files.PathListSeparator(), start);
    if (end == std::string::npos) end = path.size();
    // An empty entry stands for the current directory, tried already.
    if (end > start) {
      if (auto found = Try(files, JoinPath(path.substr(start, end - start), separator))) return *found;
    }
    // After the last entry this is one past the length, which ends the loop: for "/a:/bin" split
    // at ":", start goes 0, 3, 8 against a length of 7.
    start = end + 1;
  }

  const std::string programDirectory = process.ProgramDirectory();
  if (!programDirectory.empty()) {
    if (auto found = Try(files, JoinPath(programDirectory, separator))) return *found;
    std::string installed = programDirectory;
    if (installed.back() != separator) installed += separator;
    // The constant is written with "/", so each one becomes the platform's separator as it is
    // copied.
    for (const char* c = kInstalledHelpDirectory; *c != '\0'; ++c) installed += *c == '/' ? separator : *c;
    if (auto found = Try(files, JoinPath(installed, separator))) return *found;
  }
  return String255();
}
