/*
 * Runs one write or print command of the viewer against a destination that reads, stalls, closes
 * or resets as a byte script says, and returns the first failure in words, or an empty string. The
 * first bytes choose the destination, the delay before Esc and the length of the document; what
 * follows steers the other end. Reader and Listener act on threads of their own while the viewer
 * works through its scripted keys. Child processes and open descriptors are compared before and
 * after, once the viewer and the destination are gone. The working directory of the whole process
 * changes during a run.
 */
#include "tests/support/misbehaving_destination.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/host/host_dos.h"
#include "platform/printer/no_printer_device.h"
#include "platform/host/no_program_execution.h"
#include "platform/host_file_system.h"
#include "platform/pc/pc_machine.h"
#include "platform/printer/command_printer.h"
#include "platform/printer/socket_printer.h"
#include "tests/support/hand_image.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/temp_files.h"
#include "tests/support/test_process.h"
#include "app/viewer.h"
#include "tests/support/open_descriptors.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The script, read a byte at a time; 0 once it is used up.
class Script {
 public:
  // Keeps only a view, so the bytes must outlive the script.
  explicit Script(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t Next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  bool Done() const { return at_ >= bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// The order matters: a script byte modulo 4 picks the kind, so moving an enumerator changes what
// existing scripts do.
enum class Kind : std::uint8_t { kFifo, kAppend, kCommand, kNetwork };

// What the reader at the other end does, one step at a time.
enum class Step : std::uint8_t { kRead, kStall, kVanish, kReset };
struct ReaderStep {
  Step step = Step::kRead;
  unsigned amount = 0;  // bytes to read, or milliseconds to stall
};

// The top two bits of a byte give the step and the low six its amount. 0x45 is a stall of 5 ms;
// 0x03 is a read with amount 3, which Run turns into 3 x 64 = 192 bytes. At most 64 steps are
// taken.
std::vector<ReaderStep> ReaderSteps(Script& script) {
  std::vector<ReaderStep> steps;
  while (!script.Done() && steps.size() < 64) {
    const std::uint8_t b = script.Next();
    steps.push_back({static_cast<Step>(b >> 6), (b & 63u)});
  }
  return steps;
}

// Follows the steps on a descriptor it owns: reads, stalls, closes (a reader
// that vanishes) or resets; after the last step it reads everything, so that
// a finished script lets the command end.
class Reader {
 public:
  Reader(int fd, std::vector<ReaderStep> steps) : fd_(fd), steps_(std::move(steps)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Reader() {
    // The thread must be over before fd_ is looked at, because Run closes the descriptor itself on
    // a vanish or reset and leaves -1 to prevent a second close.
    stop_ = true;
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void ReadUpTo(std::size_t bytes) {
    char chunk[4096];
    while (bytes > 0 && !stop_) {
      pollfd p{fd_, POLLIN, 0};
      // Waits 10 ms at most at a time, so that a reader with nothing to read still notices stop_
      // and the destructor's join is not held up.
      if (::poll(&p, 1, 10) != 1) continue;
      const ssize_t n = ::read(fd_, chunk, std::min(bytes, sizeof chunk));
      // The end of the data or a read error ends this step only; Run goes on with the next one.
      if (n <= 0) return;
      bytes -= static_cast<std::size_t>(n);
    }
  }
  void Run() {
    for (const ReaderStep& s : steps_) {
      if (stop_ || fd_ < 0) return;
      switch (s.step) {
        case Step::kRead:
          ReadUpTo(s.amount * 64u);
          break;
        case Step::kStall: {
          // Sleeps in steps of 1 ms, so that stop_ can end a stall early.
          const Clock::time_point until = Clock::now() + std::chrono::milliseconds(s.amount);
          while (!stop_ && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          break;
        }
        case Step::kReset: {
          // Lingering switched on with a time of zero makes the close below reset a TCP connection
          // instead of ending it in the normal way.
          const linger now{1, 0};
          ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &now, sizeof now);  // a FIFO: a plain close
          [[fallthrough]];
        }
        case Step::kVanish:
          ::close(fd_);
          fd_ = -1;
          return;
      }
    }
    while (!stop_) ReadUpTo(1 << 20);
  }
  int fd_;
  std::vector<ReaderStep> steps_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A network printer on 127.0.0.1 that hands each connection to a Reader.
class Listener {
 public:
  explicit Listener(std::vector<ReaderStep> steps) : steps_(std::move(steps)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A small receive buffer, set before listen so that accepted connections take it over, lets a
    // stalled reader hold up the sender after little data.
    const int small = 4096;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    // The address was bound with port 0, so the system chose the port and getsockname tells which.
    // It is known before the constructor returns, ready for the printer.
    port = ntohs(address.sin_port);
    ::listen(fd_, 8);
    // Only this thread touches readers_, so the list needs no lock. Clearing it at the end joins
    // every Reader before the thread itself is over.
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10) != 1) continue;
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) readers_.push_back(std::make_unique<Reader>(c, steps_));
      }
      readers_.clear();
    });
  }
  ~Listener() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::uint16_t port = 0;

 private:
  int fd_ = -1;
  std::vector<ReaderStep> steps_;
  std::vector<std::unique_ptr<Reader>> readers_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The viewer's own delays take no time, so they add nothing to what RunWithin measures.
class NoSleep : public Sleeper {
 public:
  void Sleep(unsigned) override {}
};

// The viewer over the host's DOS with LPT1 behind the device given.
struct HostViewer {
  // The members are built in the order of their declaration: the device's DOS needs programs, the
  // PC needs the DOS and the keyboard, and the viewer needs the PC. The image is a view, so the
  // HandImage must outlive this object, and so must the device.
  HostViewer(const HandImage& bytes, PrinterDevice& lpt1)
      : image(bytes.view()), dos(lpt1, programs, 0), pc(PcConfig{}, keys, process, files, dos.services(), sleeper),
        viewer(pc.machine(), image) {
    viewer.StartServices();
    viewer.Start();
  }
  // Running out of keys and leaving the program are both normal ends of a run; any other exception
  // goes on to the caller.
  void HandleKeys() {
    try {
      while (keys.KeysLeft() > 0) viewer.mainLoop().HandleKey();
    } catch (const ScriptExhausted&) {
    } catch (const ProcessExited&) {
    }
  }
  DocumentImage image;
  ScriptedKeyboard keys;
  TestProcess process;
  HostFileSystem files;
  NoSleep sleeper;
  NoProgramExecution programs;
  HostDos dos;
  PcMachine pc;
  Viewer viewer;
};

HandImage Document(unsigned lines) {
  std::vector<std::string> text;
  for (unsigned i = 0; i < lines; ++i) text.push_back("Line " + std::to_string(i) + " of a text sent to a destination");
  HandImage bytes = MakeHandImage(text, /*phraseCoded=*/false, /*firstChunkLines=*/0, /*unsetFill=*/0);
  DocumentHeader& h = bytes.header();
  h.ownBarColour = 0x70;
  h.ownTextColour = 0x07;
  h.title = PString<30>("Destinations");
  h.outputLevel = 2;
  return bytes;
}

// The process's children now, running or ended and not waited for (the
// sanitizers' symbolizer may be one of them, from before).
std::set<std::string> Children() {
  std::set<std::string> children;
  if (DIR* proc = ::opendir("/proc")) {
    while (dirent* e = ::readdir(proc)) {
      std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
      std::string pid, name, state, parent;
      // The fields of stat begin with the process number, the name, the state and the parent's
      // number. An entry of /proc without such a file fails the extraction and is passed over.
      // Children that ended but were not waited for still have their entry and so are found.
      if (stat >> pid >> name >> state >> parent && parent == std::to_string(::getpid())) {
        children.insert(pid + " " + name + " " + state);
      }
    }
    ::closedir(proc);
  }
  return children;
}

// Runs the keys and checks the Esc bound; the failure in words or empty.
std::string RunWithin(HostViewer& v) {
  const Clock::time_point start = Clock::now();
  v.HandleKeys();
  const Clock::time_point end = Clock::now();
  const Clock::time_point esc = v.keys.pauseEnded();
  // Esc seen while the command ran: out within the bound. A command over
  // before Esc was looked for is bounded by its own waits only.
  if (esc != Clock::time_point{} && end - esc > kEscOutBound) {
    return "Esc was there " +
           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(end - esc).count()) +
           " ms before the command was over";
  }
  // This limit holds for runs in which Esc was never looked for as well.
  if (end - start > std::chrono::seconds(10)) return "the command took more than 10 s";
  return "";
}

}  // namespace

std::string RunMisbehavingDestination(std::span<const std::uint8_t> bytes) {
  Script script(bytes);
  // The order of these reads fixes what each byte means. The bytes 02 0A 05 choose the command
  // printer, Esc after 20 ms and 20 + 5 x 6 = 50 lines. A script that ends early reads as zeros,
  // which gives the FIFO, no delay and 20 lines.
  const Kind kind = static_cast<Kind>(script.Next() % 4);
  const std::chrono::milliseconds escAfter(script.Next() * 2);
  const unsigned lines = 20u + script.Next() * 6u;  // up to some 1550 lines, 60 KB and more
  const HandImage document = Document(lines);
  // Counted before anything of the run exists, to be compared after the block below has destroyed
  // all of it.
  const int descriptorsBefore = OpenDescriptors();
  const std::set<std::string> childrenBefore = Children();
  const char* const kPrint = "phw";
  std::string failure;
  {
    TempDir dir;
    // Names typed at the prompt are short: the field holds 37 characters.
    const fs::path here = fs::current_path();
    fs::current_path(dir.path);
    switch (kind) {
      case Kind::kFifo: {
        ::mkfifo("out", 0600);
        std::optional<Reader> reader;
        const std::vector<ReaderStep> steps = ReaderSteps(script);
        // Without O_NONBLOCK this open would wait for a writer, and the writer only comes later on
        // this same thread.
        const int fd = ::open("out", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The pipe is cut to 4096 bytes so that a stalled reader soon blocks the viewer's writes.
        // With no steps, or a vanish as the first, the reading end is closed before the viewer
        // opens the file.
        if (!steps.empty() && steps[0].step != Step::kVanish) {
          ::fcntl(fd, F_SETPIPE_SZ, 4096);
          reader.emplace(fd, steps);
        } else {
          ::close(fd);  // nobody reads it
        }
        NoPrinterDevice none;
        HostViewer v(document, none);
        v.keys.Type("tw").Type("out").Enter().Type("o").PauseFor(escAfter).Esc().Esc();
        failure = RunWithin(v);
        break;
      }
      case Kind::kAppend: {
        const std::string before = "earlier content\r\n";
        std::ofstream("old.txt", std::ios::binary) << before;
        NoPrinterDevice none;
        {
          HostViewer v(document, none);
          v.keys.Type("tw").Type("old.txt").Enter().Type("a").PauseFor(escAfter).Esc();
          failure = RunWithin(v);
        }
        const std::string after = ReadAll("old.txt");
        const std::string last = "Line " + std::to_string(lines - 1) + " of a text sent to a destination\r\n";
        const bool asBefore = after == before;
        const bool whole = after.starts_with(before + "\r\n\r\nLine 0 ") && after.ends_with(last);
        if (failure.empty() && !asBefore && !whole) {
          failure = "the appended file is neither as before nor whole (" + std::to_string(after.size()) + " bytes)";
        }
        break;
      }
      case Kind::kCommand: {
        // A command that reads so many bytes and exits, or reads nothing for a while.
        const std::uint8_t how = script.Next();
        // Values below 128 take up to 127 x 512 = 65024 bytes and then exit, and 0 takes none; the
        // others keep the command alive for 5 s without reading.
        std::vector<std::string> command = how < 128
                                               ? std::vector<std::string>{"head", "-c", std::to_string(how * 512)}
                                               : std::vector<std::string>{"sleep", "5"};
        CommandPrinter printer(command);
        {
          HostViewer v(document, printer);
          v.keys.Type(kPrint).Type("13").Enter().Enter().Enter().PauseFor(escAfter).Esc().Esc();
          failure = RunWithin(v);
        }
        break;
      }
      case Kind::kNetwork: {
        Listener listener(ReaderSteps(script));
        // Declared after the listener and so destroyed before it: the printer is gone before the
        // listening side stops.
        SocketPrinter printer("127.0.0.1", listener.port, 1000);
        {
          HostViewer v(document, printer);
          v.keys.Type(kPrint).Type("13").Enter().Enter().Enter().PauseFor(escAfter).Esc().Esc();
          failure = RunWithin(v);
        }
        break;
      }
    }
    // Goes back before TempDir is destroyed, so that the directory is no longer the current one by
    // then.
    fs::current_path(here);
  }
  // Compared with the earlier set because children from before the run do not count. An earlier
  // failure is kept, as it is nearer to the cause.
  for (const std::string& child : Children()) {
    if (failure.empty() && childrenBefore.count(child) == 0) failure = "a child process was left behind: " + child;
  }
  const int descriptorsAfter = OpenDescriptors();
  if (failure.empty() && descriptorsAfter != descriptorsBefore) {
    failure = std::to_string(descriptorsAfter - descriptorsBefore) + " descriptors were left open";
  }
  return failure;
}
