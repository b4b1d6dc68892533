#pragma once
// The process: its command line, environment, files it looks for, and its end.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Process {
 public:
  virtual ~Process() = default;
  virtual const std::vector<std::string>& Arguments() const = 0;  // without the program name
  virtual std::optional<std::string> Environment(const std::string& name) const = 0;  // name matched without case
  // Runs the exit handlers (last added first), gives the terminal back and ends
  // the process. reason, when given, says in words why an end the reader did
  // not ask for came; it is shown after the terminal is given back. In tests
  // this unwinds to the test with the code.
  [[noreturn]] virtual void Exit(int code, std::string_view reason = {}) = 0;
  // Ends the process without running the exit handlers (the ends that follow
  // a failed swap-in, codes 253 to 255); the terminal is still given back.
  [[noreturn]] virtual void ExitImmediately(int code, std::string_view reason = {}) = 0;
  virtual void AddExitHandler(std::function<void()> handler) = 0;
  // A file (a DOS path) to delete should a signal end the process, when the
  // exit handlers cannot run; empty: none. One at a time. With keepBytes the
  // file is cut back to that length instead (a file appended to).
  virtual void SetSignalEndRemoval(std::string_view dosPath, std::optional<std::uint32_t> keepBytes = std::nullopt) = 0;
  // The directory that holds the running program, empty when unknown.
  virtual std::string ProgramDirectory() const = 0;
};

// A file open for reading, read from its start piece by piece; closed with
// the object.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // The next bytes, into the front of into: how many, 0 at the end of the
  // file; empty when the read failed.
  virtual std::optional<std::size_t> Read(std::span<char> into) = 0;
};

// Host file services needed so far.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool IsRegularFile(const std::string& path) = 0;
  virtual std::string FullPath(const std::string& path) = 0;
  // Whole file, empty optional when it cannot be read.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // A regular file opened for reading; null when it cannot be opened.
  virtual std::unique_ptr<FileReader> OpenForReading(const std::string& path) = 0;
  virtual char PathSeparator() const = 0;      // between directory and name
  virtual char PathListSeparator() const = 0;  // between directories in PATH
};
