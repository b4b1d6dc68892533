/*
 * Answers each question about a path with one test of its name, and serves HELP.DOC from the
 * string in memory.
 */
#include "platform/web/page_file_system.h"

#include "platform/ascii_case.h"
#include "platform/memory_file_reader.h"

namespace {

// Case does not count, but only these two spellings match: "help.doc" does, "C:HELP.DOC" and
// ".\HELP.DOC" do not.
bool NamesHelpFile(const std::string& path) {
  const std::string upper = UpperCasedText(path);
  return upper == "HELP.DOC" || upper == "C:\\HELP.DOC";
}

}  // namespace

bool PageFileSystem::IsRegularFile(const std::string& path) { return NamesHelpFile(path); }

std::string PageFileSystem::FullPath(const std::string& path) { return NamesHelpFile(path) ? "C:\\HELP.DOC" : path; }

std::optional<std::string> PageFileSystem::ReadFile(const std::string& path) {
  if (!NamesHelpFile(path)) return std::nullopt;
  return help_;
}

std::unique_ptr<FileReader> PageFileSystem::OpenForReading(const std::string& path) {
  if (!NamesHelpFile(path)) return nullptr;
  return std::make_unique<MemoryFileReader>(help_);
}
