#pragma once
// Running a program from a page: a browser starts no programs, but a program
// that is another document's page beside this one (MANUALVIEW for
// manualview.html) is opened, and the run ends when the reader comes back
// with the browser's Back. Those programs are files on the model disk, so
// that the launcher finds them; any other program is not found.

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/model/model_file_system.h"

class PagePrograms : public DosPrograms {
 public:
  // pages: the names of the pages beside this one, without ".html".
  PagePrograms(std::vector<std::string> pages, ModelFileSystem& disks);
  DosError Execute(std::string_view programPath, std::string_view commandTail) override;

 private:
  std::vector<std::string> pages_;
};
