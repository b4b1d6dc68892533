// Send to file and printing on the host's own DOS: real files, /dev/full,
// and LPT1 behind real destinations (a file, a command).

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/host_dos.h"
#include "platform/printer/no_printer_device.h"
#include "platform/host/no_program_execution.h"
#include "platform/printer/command_printer.h"
#include "platform/printer/file_printer.h"
#include "platform/printer/socket_printer.h"
#include "tests/output/output_rig.h"
#include "tests/support/temp_files.h"
#include "tests/support/open_descriptors.h"

namespace {

namespace fs = std::filesystem;

// A viewer over the host's DOS, with LPT1 behind the device given.
struct HostRig {
  // Plays a viewer with scripted keys against real files. StartServices runs before Start, and
  // when the constructor returns the viewer is waiting for its first command, so a test only has
  // to queue keys and call HandleKeys.
  HostRig(const std::vector<std::string>& lines, PrinterDevice& lpt1, const OutputDocument& settings = {})
      : bytes(OutputImage(lines, settings)),
        image(bytes.view()),
        dos(lpt1, programs, 0),
        pc(PcConfig{}, keys, process, files, dos.services(), sleeper),
        viewer(pc.machine(), image) {
    viewer.StartServices();
    viewer.Start();
  }
  // Feeds the queued keys to the main loop one command at a time. True means the script ran out
  // between commands; false means something inside a command asked for a key that was not there,
  // which is how the tests detect a message still waiting on the screen.
  bool HandleKeys() {
    try {
      while (keys.KeysLeft() > 0) viewer.mainLoop().HandleKey();
    } catch (const ScriptExhausted&) {
      return false;
    }
    return true;
  }
  std::string Bottom() { return RowText(viewer.run().screenRows); }
  // Rows count from 1. A cell is two bytes, character then attribute, so a row is 160 bytes: row
  // 25 starts at 24 * 160 = 3840, and stepping by two picks the characters and skips the colours.
  std::string RowText(std::uint8_t row) {
    const auto cells = pc.Cells();
    std::string text;
    for (std::size_t col = 0; col < 80; ++col) text.push_back(static_cast<char>(cells[(row - 1u) * 160u + col * 2]));
    return text;
  }

  // Members are initialised in this order, whatever the constructor's list says. image is built
  // from bytes, dos from programs, pc from the keyboard, files and dos, and viewer from pc and
  // image, so a member must stay below those it is built from.
  HandImage bytes;
  DocumentImage image;
  ScriptedKeyboard keys;
  TestProcess process;
  HostFileSystem files;
  RecordingSleeper sleeper;
  NoProgramExecution programs;
  HostDos dos;
  PcMachine pc;
  Viewer viewer;
};

// One line for each rule that matters on the way out: plain text, an emphasised letter, a
// screen-only line and a tab. In kFileText the third line is missing, the emphasis is "<b>", the
// tab is a run of blanks, and two empty lines come first.
const std::vector<std::string> kLines = {"Plain", "a\x06" "b\x05", "-C-hidden", "t\tx"};
const std::string kFileText = "\r\n\r\nPlain\r\na<b>\r\nt        x\r\n";

TEST(HostOutput, SendToARealFileByItsHostPath) {
  TempDir dir;
  NoPrinterDevice none;
  HostRig rig(kLines, none);
  const std::string path = (dir.path / "sent file.txt").string();
  rig.keys.Type("tw").Type(path).Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(ReadAll(path), kFileText);
}

// The file exists, so the name is followed by the append-or-overwrite question, which "a" answers.
// The sent text starts straight after the old bytes, with its own two empty lines in front.
TEST(HostOutput, AppendToARealFileKeepsItsContent) {
  TempDir dir;
  NoPrinterDevice none;
  HostRig rig(kLines, none);
  const fs::path path = dir.path / "old.txt";
  std::ofstream(path, std::ios::binary) << "old\n";
  rig.keys.Type("tw").Type(path.string()).Enter().Type("a");
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(ReadAll(path), "old\n" + kFileText);
}

// The 3000 lines are there so that Esc arrives while text is still going out. The old content must
// then be the whole file again, with no part of the new text behind it.
TEST(HostOutput, EscWhileAppendingCutsTheRealFileBack) {
  TempDir dir;
  NoPrinterDevice none;
  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back("Line " + std::to_string(i));
  HostRig rig(many, none);
  const fs::path path = dir.path / "old.txt";
  const std::string before = "old content\r\n";
  std::ofstream(path, std::ios::binary) << before;
  rig.keys.Type("tw").Type(path.string()).Enter().Type("a").Pause(1000).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(ReadAll(path), before);
}

// Overwriting has already given up the old content when Esc comes, so there is nothing to go back
// to: the partly written file is removed, not restored to "old".
TEST(HostOutput, EscWhileOverwritingAPlainFileDeletesIt) {
  TempDir dir;
  NoPrinterDevice none;
  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back("Line " + std::to_string(i));
  HostRig rig(many, none);
  const fs::path path = dir.path / "old.txt";
  std::ofstream(path, std::ios::binary) << "old";
  rig.keys.Type("tw").Type(path.string()).Enter().Type("o").Pause(1000).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_FALSE(fs::exists(path));
}

// Linux lets this device be opened but fails writes to it with "no space left", so the error comes
// from writing and not from creating. The device exists, hence the "o" for the question; the last
// check makes sure that cleaning up after the error did not delete it.
TEST(HostOutput, DevFullGivesTheWriteError) {
  NoPrinterDevice none;
  HostRig rig(kLines, none);
  rig.keys.Type("tw").Type("/dev/full").Enter().Type("o");
  EXPECT_FALSE(rig.HandleKeys());  // the message waits for a key
  EXPECT_EQ(rig.Bottom().substr(0, 37), "  File write error.  Press any key.  ");
  EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST(HostOutput, PrintToAFileDestination) {
  TempDir dir;
  const fs::path path = dir.path / "lpt1.prn";
  FilePrinter printer(path.string());
  HostRig rig(kLines, printer);
  // Page length 13 leaves room for one text line: the number line and five empty lines on top, the
  // text, and six lines below, 6 + 1 + 6 = 13. Four document lines give three pages because the
  // screen-only one is not printed. Pages 1 and 2 end with a form feed, while the last is filled
  // up with six line ends.
  rig.keys.Type("phw").Type("13").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  const std::string header = std::string(72, ' ') + "1.\r\n\r\n\r\n\r\n\r\n\r\n";
  const std::string header2 = std::string(72, ' ') + "2.\r\n\r\n\r\n\r\n\r\n\r\n";
  const std::string header3 = std::string(72, ' ') + "3.\r\n\r\n\r\n\r\n\r\n\r\n";
  EXPECT_EQ(ReadAll(path), header + "Plain\r\n\x0C" + header2 + "a\x1B(s5Bb\x1B(s0B\r\n\x0C" + header3 +
                               "t        x\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(HostOutput, PrintThroughACommandThatCopiesItsInput) {
  TempDir dir;
  const fs::path path = dir.path / "copy.prn";
  // tee copies its input to the path. The copy is read as soon as HandleKeys returns, so this also
  // depends on the print command not finishing before tee has.
  CommandPrinter printer({"tee", path.string()});
  HostRig rig({"one"}, printer);
  rig.keys.Type("pew").Type("13").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  // With "e" as the family the job opens with ESC C and the page length as a byte, 13 = 0x0D. The
  // single page is then laid out as for the other family: six lines of header, the text line, six
  // empty lines.
  EXPECT_EQ(ReadAll(path), "\x1B" "C\x0D" + std::string(72, ' ') + "1.\r\n\r\n\r\n\r\n\r\n\r\none\r\n" +
                               "\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(HostOutput, ACommandFailureIsShownInWords) {
  // cat takes the whole job first, so the writes succeed and the failure shows only in the exit
  // code. The words on the bottom line are those the command put on its standard error.
  CommandPrinter printer({"sh", "-c", "cat >/dev/null; echo 'no default destination' >&2; exit 1"});
  HostRig rig({"one"}, printer);
  rig.keys.Type("pew").Enter().Enter().Enter();
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.Bottom().substr(0, 43), "  Printer command: no default destination. ");
}

// Destinations that misbehave: the viewer never blocks where the reader
// cannot get out. Each test ends the process after a generous bound, so that
// a hang fails the test instead of holding the suite.
class HangGuard {
 public:
  // The default action of SIGALRM ends the process, so the disposition is reset before the alarm
  // is set. Tests declare the guard first, so it is destroyed last and the 20 seconds also cover
  // the destructors of the rig, the printer and the listener thread.
  HangGuard() {
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(20);
  }
  ~HangGuard() { ::alarm(0); }
};

using Clock = std::chrono::steady_clock;
constexpr auto kEscBound = std::chrono::seconds(2);  // far above the 100 ms aimed at: catches a hang only

// Lines enough to fill a pipe's buffer (64 KB) well before the end when
// printed with page length 13 (a page header for each line), and a FIFO's
// made small.
std::vector<std::string> ManyLines() {
  // Printed one line to a page, a line costs at least 123 bytes: 86 for the header (72 blanks,
  // "1.", six line ends) and 37 for the text. 1500 of them are over 184,000 bytes, far beyond 64
  // KB. Sent to a file they are still over 55,000, well beyond a 4096-byte FIFO.
  std::vector<std::string> lines;
  for (int i = 0; i < 1500; ++i) lines.push_back("Line " + std::to_string(i) + " of text that fills a pipe up");
  return lines;
}

// waitpid gives 0 while a child still runs and a pid when it collects one that has ended; only -1
// with ECHILD means there is none. It looks at all children of the process, so a child left by an
// earlier test in the same run would fail this one too.
bool NoChildLeft() {
  errno = 0;
  return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(HostDestinations, SendingToAFifoNobodyReadsIsRefusedInWords) {
  HangGuard guard;
  TempDir dir;
  const std::string fifo = (dir.path / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  NoPrinterDevice none;
  HostRig rig(kLines, none);
  rig.keys.Type("tw").Type(fifo).Enter().Type("o");
  EXPECT_FALSE(rig.HandleKeys()) << "the message waits for a key";
  EXPECT_EQ(rig.Bottom().substr(0, 16 + fifo.size()), "  Cannot create " + fifo);
}

TEST(HostDestinations, EscGetsOutOfSendingToAFifoWhoseReaderStopped) {
  HangGuard guard;
  TempDir dir;
  const std::string fifo = (dir.path / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening without blocking is needed here because no writer exists yet. The open read end is
  // what lets the send get past creating the file, unlike in the test before.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // there, and never reads
  ASSERT_GE(reader, 0);
  ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  NoPrinterDevice none;
  HostRig rig(ManyLines(), none);
  // Counted after the reader and the rig are set up, so that a difference afterwards can only come
  // from the command itself.
  const int before = OpenDescriptors();
  rig.keys.Type("tw").Type(fifo).Enter().Type("o").PauseFor(std::chrono::milliseconds(300)).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  // The time runs from the end of the pause, when Esc becomes available, so the 300 ms given to
  // fill the pipe do not count against the bound.
  EXPECT_LT(Clock::now() - rig.keys.pauseEnded(), kEscBound);
  EXPECT_TRUE(fs::exists(fifo)) << "a FIFO written through is not deleted";
  EXPECT_EQ(OpenDescriptors(), before);
  ::close(reader);
}

TEST(HostDestinations, EscGetsOutOfPrintingToACommandThatDoesNotRead) {
  HangGuard guard;
  // sleep leaves its input unread, so the job stops when the pipe is full. Its 30 seconds are
  // longer than the guard's 20: simply waiting for it to end would fail the test. Afterwards the
  // child must be both ended and collected, and the pipe closed.
  CommandPrinter printer({"sleep", "30"});
  HostRig rig(ManyLines(), printer);
  const int before = OpenDescriptors();
  rig.keys.Type("phw").Type("13").Enter().Enter().Enter().PauseFor(std::chrono::milliseconds(300)).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_LT(Clock::now() - rig.keys.pauseEnded(), kEscBound);
  EXPECT_TRUE(NoChildLeft());
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(HostDestinations, EscGetsOutOfWaitingForACommandThatDoesNotEnd) {
  HangGuard guard;
  // Here the whole job is taken, so Esc has to work in the wait for the command's end rather than
  // in a write. exec puts sleep in the shell's place, leaving no grandchild that could outlive the
  // process the printer started.
  CommandPrinter printer({"sh", "-c", "cat >/dev/null; exec sleep 30"});
  HostRig rig({"one"}, printer);
  rig.keys.Type("phw").Enter().Enter().Enter().PauseFor(std::chrono::milliseconds(300)).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_LT(Clock::now() - rig.keys.pauseEnded(), kEscBound);
  EXPECT_TRUE(NoChildLeft());
}

// A network printer on 127.0.0.1 that misbehaves in one way: it accepts and
// never reads, or closes each connection at once. It counts connections.
class MisbehavingPrinter {
 public:
  enum class Way { kStopsReading, kClosesAtOnce, kReadsToTheEnd };
  // The address has port 0, so the system picks a free one and getsockname reads it back. The
  // receive buffer is set before listen because accepted connections inherit it. The thread starts
  // last, once the port is known and the socket listens.
  explicit MisbehavingPrinter(Way way) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int small = 4096;  // a small window, so that the sender's buffers fill soon
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    ::listen(fd_, 64);
    thread_ = std::thread([this, way] {
      // Connections of a printer that stops reading are kept open until the end; closing them
      // would turn "does not read" into "closed" for the sender.
      std::vector<int> kept;
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The 50 ms limit brings the loop back to stop_ regularly; waiting in accept would leave
        // the destructor's join without an end.
        if (::poll(&p, 1, 50) != 1) continue;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        ++connections;
        if (way == Way::kClosesAtOnce) {
          ::close(c);
        } else if (way == Way::kReadsToTheEnd) {
          char chunk[4096];
          pollfd r{c, POLLIN, 0};
          while (!stop_) {
            if (::poll(&r, 1, 50) != 1) continue;
            // Zero is the other side's orderly close and a negative result an error; both end the
            // connection.
            if (::read(c, chunk, sizeof chunk) <= 0) break;
          }
          ::close(c);
          ++ended;
        } else {
          kept.push_back(c);
        }
      }
      for (int c : kept) ::close(c);
    });
  }
  // The thread polls fd_ until it sees stop_, so the socket may be closed only after the join.
  ~MisbehavingPrinter() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::uint16_t port = 0;
  std::atomic<int> connections{0};
  std::atomic<int> ended{0};  // connections the other side closed (kReadsToTheEnd)

 private:
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(HostDestinations, EscGetsOutOfPrintingToANetworkPrinterThatStopsReading) {
  HangGuard guard;
  MisbehavingPrinter listener(MisbehavingPrinter::Way::kStopsReading);
  SocketPrinter printer("127.0.0.1", listener.port, 1000);
  HostRig rig(ManyLines(), printer);
  rig.keys.Type("phw").Type("13").Enter().Enter().Enter().PauseFor(std::chrono::milliseconds(300)).Esc();
  EXPECT_TRUE(rig.HandleKeys()) << rig.Bottom();
  EXPECT_LT(Clock::now() - rig.keys.pauseEnded(), kEscBound);
  // Esc must abandon the job without dialling again: the connection made first is the only one.
  EXPECT_EQ(listener.connections, 1);
}

TEST(HostDestinations, ANetworkPrinterThatClosesAtOnceGetsOneConnectionAndAReason) {
  HangGuard guard;
  MisbehavingPrinter listener(MisbehavingPrinter::Way::kClosesAtOnce);
  SocketPrinter printer("127.0.0.1", listener.port, 1000);
  HostRig rig(ManyLines(), printer);
  // The printer's reason follows the address on the bottom line, but the port differs from run to
  // run, so only the part before it is compared.
  rig.keys.Type("phw").Type("13").Enter().Enter().Enter();
  EXPECT_FALSE(rig.HandleKeys()) << "the failure waits for a key";
  EXPECT_EQ(rig.Bottom().substr(0, 20), "  Printer 127.0.0.1:");
  EXPECT_EQ(listener.connections, 1) << "one job is one connection";
}

TEST(HostDestinations, APrintCancelledAtTheFamilyQuestionGivesTheConnectionBack) {
  HangGuard guard;
  MisbehavingPrinter listener(MisbehavingPrinter::Way::kReadsToTheEnd);
  SocketPrinter printer("127.0.0.1", listener.port, 1000);
  HostRig rig({"one"}, printer);
  // "p" alone already makes the ready test connect; Esc then leaves at the next question, before
  // anything is printed.
  rig.keys.Type("p").Esc();
  EXPECT_TRUE(rig.HandleKeys());
  // The listener's thread notices the close a little later, so the count is awaited within a
  // bound. The rig and the printer are still alive here, which shows that the command closed the
  // connection and not a destructor.
  const Clock::time_point deadline = Clock::now() + kEscBound;
  while (listener.ended == 0 && Clock::now() < deadline) std::this_thread::yield();
  EXPECT_EQ(listener.ended, 1) << "the ready test's connection is closed when the command ends";
}

TEST(HostDestinations, ARefusedConnectionSaysWhyThePrinterIsNotReady) {
  HangGuard guard;
  // Holding the port bound keeps any other program from listening there, so the refusal is
  // certain; the socket is therefore closed only after the check.
  const int bound = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);  // bound, not listening: refused
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string where = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  SocketPrinter printer("127.0.0.1", ntohs(address.sin_port), 1000);
  HostRig rig({"one"}, printer);
  rig.keys.Type("p");
  EXPECT_FALSE(rig.HandleKeys());
  const std::string said = "  Printer not ready: connection to " + where + " refused.";
  EXPECT_EQ(rig.Bottom().substr(0, said.size()), said);
  ::close(bound);
}

TEST(HostDestinations, AMissingCommandSaysWhyThePrinterIsNotReady) {
  // The missing program is reported at the ready test, so no question is asked and "p" is the
  // whole script.
  CommandPrinter printer({"no-such-lpr-here"});
  HostRig rig({"one"}, printer);
  rig.keys.Type("p");
  EXPECT_FALSE(rig.HandleKeys());
  const std::string said = "  Printer not ready: no command no-such-lpr-here.";
  EXPECT_EQ(rig.Bottom().substr(0, said.size()), said);
}

TEST(HostDestinations, AFifoAsThePrinterFileDoesNotHoldTheStart) {
  HangGuard guard;
  TempDir dir;
  const std::string fifo = (dir.path / "printer").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A plain open of a FIFO for writing blocks until a reader comes. Both making the printer and
  // asking for its status must return without one, and the status must come with a reason.
  FilePrinter printer(fifo);  // nobody reads it
  EXPECT_NE(printer.Status(), std::optional<std::uint8_t>(0x90));
  EXPECT_EQ(printer.StatusReason(), fifo + ": nothing reads it");
}

// A name in a directory the reader may not look into is no file there: no
// append-or-overwrite question, and its create fails in words. (Run as a
// user without rights there, in a child process.)
TEST(HostDestinations, ANameThatCannotBeLookedAtIsNotAskedAbout) {
  TempDir dir;
  const fs::path closed = dir.path / "closed";
  fs::create_directory(closed);
  fs::permissions(closed, fs::perms::owner_all);
  const std::string path = (closed / "x.txt").string();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become a user without rights to the directory";
  // Giving up root cannot be undone in a process, so a child does it and reports through its exit
  // code. It leaves by _exit, so neither destructors nor the test framework's own ending run a
  // second time in the copy.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: after setuid the process would no longer have the right to change it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    NoPrinterDevice none;
    HostRig rig(kLines, none);
    rig.keys.Type("tw").Type(path).Enter();
    // Without the question, the Enter after the name leads straight to the failed create, whose
    // message finds no key left. If the question came instead, HandleKeys would be false as well,
    // so the bottom line decides which of the two it was.
    const bool waits = !rig.HandleKeys();
    const std::string bottom = rig.Bottom();
    if (waits && bottom.rfind("  Cannot create " + path, 0) == 0) ::_exit(0);
    ::_exit(bottom.find("File already exists") != std::string::npos ? 1 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the question was asked; 2: something else; 3: no user to become";
}

// Esc while overwriting a FIFO: nothing is written into it to find out
// whether it is a plain file. What it got is whole buffers of the text.
TEST(HostDestinations, EscWhileOverwritingAFifoWritesNothingMoreIntoIt) {
  HangGuard guard;
  TempDir dir;
  const std::string fifo = (dir.path / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::atomic<bool> done{false};
  std::string got;
  // Keeps the FIFO from filling, so the send is still moving when Esc comes. The 20 ms limit lets
  // the loop see done. got belongs to this thread until the join and is used by the test only
  // after it.
  std::thread drain([&] {
    char chunk[4096];
    while (!done) {
      pollfd p{reader, POLLIN, 0};
      if (::poll(&p, 1, 20) != 1) continue;
      const ssize_t n = ::read(reader, chunk, sizeof chunk);
      if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
    }
  });
  NoPrinterDevice none;
  HostRig rig(ManyLines(), none);
  rig.keys.Type("tw").Type(fifo).Enter().Type("o").Pause(200).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  done = true;
  drain.join();
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(reader, chunk, sizeof chunk)) > 0) got.append(chunk, static_cast<std::size_t>(n));
  ::close(reader);
  ASSERT_FALSE(got.empty());
  // The text goes out in buffers of 1024 bytes. Three of them give 3072 and remainder 0; a line
  // end written on cancelling would make 3074 and remainder 2.
  EXPECT_EQ(got.size() % 1024, 0u) << "no line end after the last whole buffer";
  EXPECT_EQ(got.substr(0, 4), "\r\n\r\n");
}

// Esc part way through a symbolic link: the link is never removed; what the
// command wrote is taken back from the file the link leads to.
TEST(HostDestinations, EscThroughALinkTakesBackFromItsTargetAndKeepsTheLink) {
  struct Case {
    const char* name;
    bool targetThere;   // the link leads to a file (answer O), or nowhere (a new file)
  };
  for (const Case c : {Case{"Overwritten", true}, Case{"CreatedThroughADanglingLink", false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path target = dir.path / "target.txt";
    const fs::path link = dir.path / "link.txt";
    // With no target the link dangles: the name counts as a new file, no question is asked, and
    // the send creates the target through the link. That is why "o" is typed only in the first
    // case.
    if (c.targetThere) std::ofstream(target, std::ios::binary) << "old";
    fs::create_symlink(target, link);
    NoPrinterDevice none;
    HostRig rig(ManyLines(), none);
    rig.keys.Type("tw").Type(link.string()).Enter();
    if (c.targetThere) rig.keys.Type("o");
    rig.keys.Pause(100).Esc();
    EXPECT_TRUE(rig.HandleKeys());
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays";
    EXPECT_FALSE(fs::exists(target)) << "what the command wrote is gone";
  }
}

// Another user's link in a sticky directory anyone may write to is not
// followed for writing (root would create the file it names).
TEST(HostDestinations, AForeignLinkInASharedStickyDirectoryIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the link to another user";
  TempDir dir;
  const fs::path shared = dir.path / "shared";
  fs::create_directory(shared);
  // Set explicitly because the mode given by create_directory is subject to the umask; both the
  // sticky bit and write permission for others are needed for this case.
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const fs::path target = dir.path / "planted.txt";
  const fs::path link = shared / "out.txt";
  fs::create_symlink(target, link);
  // lchown changes the owner of the link itself; chown would follow it to a target that does not
  // exist.
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  NoPrinterDevice none;
  HostRig rig(kLines, none);
  // The name as typed, short enough for the prompt's field.
  const fs::path before = fs::current_path();
  fs::current_path(dir.path);
  rig.keys.Type("tw").Type("shared/out.txt").Enter();  // leads nowhere: no question
  EXPECT_FALSE(rig.HandleKeys()) << "the message waits for a key";
  EXPECT_EQ(rig.Bottom().substr(0, 30), "  Cannot create shared/out.txt");
  EXPECT_FALSE(fs::exists(target));
  // The reader's own link there is followed as before.
  ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
  // The first rig is stuck in its message, so a new one is used. The target still does not exist,
  // so again there is no question, and this time the text must arrive in the file the link names.
  HostRig own(kLines, none);
  own.keys.Type("tw").Type("shared/out.txt").Enter();
  EXPECT_TRUE(own.HandleKeys());
  fs::current_path(before);
  EXPECT_EQ(ReadAll(target), kFileText);
}

}  // namespace
