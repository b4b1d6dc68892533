#include "platform/web/browser/page_programs.h"

#include "platform/ascii_case.h"
#include "platform/web/browser/page_bridge.h"

namespace {

// The page a program path names: its last part without the extension.
std::string PageOf(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/:");
  std::string name(path.substr(cut == std::string_view::npos ? 0 : cut + 1));
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  return UpperCasedText(name);
}

}  // namespace

PagePrograms::PagePrograms(std::vector<std::string> pages, ModelFileSystem& disks) : pages_(std::move(pages)) {
  // The launcher looks for NAME, then NAME.COM and NAME.EXE: the page stands as NAME.EXE.
  for (const std::string& name : pages_) disks.AddFile("C:\\" + UpperCasedText(name) + ".EXE", "");
}

DosError PagePrograms::Execute(std::string_view programPath, std::string_view) {
  const std::string wanted = PageOf(programPath);
  for (const std::string& name : pages_) {
    if (UpperCasedText(name) == wanted) {
      page::OpenPage(name);
      return DosError::kNone;
    }
  }
  return DosError::kFileNotFound;
}
