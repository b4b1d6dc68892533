#pragma once
// Files for tests: a temporary directory of the test's own, removed with
// everything in it when the test ends, a whole file read as bytes, and where
// the test's helper programs are.

#include <filesystem>
#include <string>

struct TempDir {
  TempDir();   // a new, empty directory under the system's temporary directory
  ~TempDir();  // removes it and what it holds
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;  // the directory
};

// Every byte of a file; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);

// The directory of the running test program, where the build puts the small
// programs the tests run (probes, children).
std::string TestProgramDirectory();
