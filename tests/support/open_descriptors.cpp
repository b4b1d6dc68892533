/*
 * Counts the entries of /proc/self/fd; compare two results, since scanning adds its own.
 */
#include "tests/support/open_descriptors.h"

#include <dirent.h>

int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (::readdir(dir) != nullptr) ++count;
    ::closedir(dir);
  }
  return count;
}
