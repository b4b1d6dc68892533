// What stands behind LPT1 on the host, for real: a file, a command, a network
// printer on a local listener, a printer device; the setting that chooses
// one; the status byte of the ready test.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer/command_printer.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/file_printer.h"
#include "platform/printer/printer_setting.h"
#include "platform/printer/printer_status.h"
#include "platform/printer/socket_printer.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// A view of the string's own memory, not a copy: the string must outlive the span. Send passes its
// own parameter, which lives through the whole loop.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Sends bytes as LPT1 does: again and again while the destination takes
// them, until all are taken or the job fails; the count taken.
std::uint32_t Send(PrinterDevice& printer, const std::string& bytes) {
  std::uint32_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of what it is offered, so the next one starts after the bytes
    // already taken. A write that takes nothing without failing is simply tried again.
    const DeviceWrite wrote = printer.Write(Bytes(bytes).subspan(done), 50);
    done += wrote.taken;
    // The count is added before this check, so bytes taken by a write that then failed still
    // count.
    if (wrote.failed) break;
  }
  return done;
}

// Ends the job, however long it takes; the destination's report.
std::string End(PrinterDevice& printer) {
  // EndJob gives no value while the job is still finishing, so it is asked again until it reports.
  // An empty report means there was nothing to complain about.
  for (;;) {
    if (std::optional<std::string> report = printer.EndJob(50)) return *report;
  }
}

// Every byte value, control bytes and ESC sequences among them.
std::string AllBytes() {
  std::string s;
  // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  // The literals are split because a hex escape takes every hex digit after it: "\x1BC" would be
  // one escape, not ESC and C. Six bytes are added, 262 in all.
  return s + "\x1B" "C" "\x42" "\r\n\x0C";
}

struct PortCase {
  const char* name;
  std::uint8_t port;   // the port's status register
  std::uint8_t bios;   // what the printer BIOS reports
};
// The test framework finds this by its parameter type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class PortStatus : public testing::TestWithParam<PortCase> {};

TEST_P(PortStatus, AsTheBiosReportsIt) { EXPECT_EQ(BiosStatusFromPort(GetParam().port), GetParam().bios); }

class UsbPortStatus : public testing::TestWithParam<PortCase> {};

// Here 40h and 08h are inverted as for the parallel port, and 80h is set in every case because the
// USB byte has no busy bit: 18h becomes 50h, then D0h.
TEST_P(UsbPortStatus, AsTheBiosReportsIt) { EXPECT_EQ(BiosStatusFromUsbPort(GetParam().port), GetParam().bios); }

// The USB printer class reports paper out (20h), selected (10h) and no
// fault (08h); the other bits are 0.
INSTANTIATE_TEST_SUITE_P(Cases, UsbPortStatus,
                         testing::Values(PortCase{"Ready", 0x18, 0xD0}, PortCase{"PaperOut", 0x38, 0xF0},
                                         PortCase{"NotSelected", 0x08, 0xC0}, PortCase{"Fault", 0x10, 0xD8}),
                         [](const testing::TestParamInfo<PortCase>& info) { return std::string(info.param.name); });

// Each pair keeps the upper five bits of the port and inverts 40h and 08h: DFh is cut to D8h and
// becomes 90h; D7h is cut to D0h and becomes 98h, the fault bit now set.
INSTANTIATE_TEST_SUITE_P(Cases, PortStatus,
                         testing::Values(PortCase{"ReadyPrinter", 0xDF, 0x90},    // not busy, selected, no fault
                                         PortCase{"Busy", 0x5F, 0x10},
                                         PortCase{"PaperOut", 0xFF, 0xB0},
                                         PortCase{"Fault", 0xD7, 0x98},
                                         PortCase{"NotSelected", 0xCF, 0x80},
                                         PortCase{"Acknowledging", 0x9F, 0xD0}),
                         [](const testing::TestParamInfo<PortCase>& info) { return std::string(info.param.name); });

struct SettingCase {
  const char* name;
  const char* value;
  PrinterKind kind;
  std::string target;  // path, host:port or the arguments joined with "/"
  bool wrong;          // the value is refused
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

// Flattens the fields that matter for the kind into one string, so that one table column can hold
// them all. IPv6 brackets are gone by then: host ::1 and port 9101 give "::1:9101".
std::string TargetOf(const PrinterSetting& s) {
  switch (s.kind) {
    case PrinterKind::kSocket:
      return s.host + ":" + std::to_string(s.port);
    case PrinterKind::kCommand: {
      std::string joined;
      // An empty argument still adds its slash, so lp, -t, an empty word and x give "lp/-t//x" and
      // the empty word stays visible.
      for (const std::string& a : s.arguments) joined += (joined.empty() ? "" : "/") + a;
      return joined;
    }
    default:
      return s.path;
  }
}

class Setting : public testing::TestWithParam<SettingCase> {};

TEST_P(Setting, Parsed) {
  const SettingCase& c = GetParam();
  std::string error;
  const PrinterSetting s = ParsePrinterSetting(c.value, error);
  // The error text alone tells whether a value was refused. For a refused value the test stops
  // here, so the kind and target in those rows play no part.
  EXPECT_EQ(!error.empty(), c.wrong) << error;
  if (c.wrong) return;
  EXPECT_EQ(s.kind, c.kind);
  EXPECT_EQ(TargetOf(s), c.target);
}

// The pairs mark the edges of the syntax. Two blanks between words make no empty argument, but a
// pair of quotes does; a port left out with its colon becomes 9100, but a colon with nothing after
// it is refused; ports 0 and 65536 lie just outside the valid range.
INSTANTIATE_TEST_SUITE_P(
    Cases, Setting,
    testing::Values(SettingCase{"Unset", "", PrinterKind::kSpooler, "", false},
                    SettingCase{"UsbPrinter", "/dev/usb/lp0", PrinterKind::kDevice, "/dev/usb/lp0", false},
                    SettingCase{"ParallelPrinter", "/dev/lp0", PrinterKind::kDevice, "/dev/lp0", false},
                    SettingCase{"CharacterDevice", "/dev/null", PrinterKind::kDevice, "/dev/null", false},
                    SettingCase{"FileInTheCurrentDirectory", "out.prn", PrinterKind::kFile, "out.prn", false},
                    SettingCase{"FileWithBlanks", "/tmp/my print.prn", PrinterKind::kFile, "/tmp/my print.prn",
                                false},
                    SettingCase{"SocketDefaultPort", "socket://printer.local", PrinterKind::kSocket,
                                "printer.local:9100", false},
                    SettingCase{"SocketWithPort", "socket://10.0.0.5:515", PrinterKind::kSocket, "10.0.0.5:515",
                                false},
                    SettingCase{"SocketIpv6", "socket://[::1]:9101", PrinterKind::kSocket, "::1:9101", false},
                    SettingCase{"SocketIpv6DefaultPort", "socket://[::1]", PrinterKind::kSocket, "::1:9100", false},
                    SettingCase{"CommandSplitAtBlanks", "|lp  -o raw", PrinterKind::kCommand, "lp/-o/raw", false},
                    SettingCase{"CommandShellCharactersAreArguments", "|lpr $HOME;rm", PrinterKind::kCommand,
                                "lpr/$HOME;rm", false},
                    SettingCase{"CommandQuotesGroupAWord", "|sh -c \"cat > out.prn\"", PrinterKind::kCommand,
                                "sh/-c/cat > out.prn", false},
                    SettingCase{"CommandEmptyQuotedWord", "|lp -t \"\" x", PrinterKind::kCommand, "lp/-t//x", false},
                    SettingCase{"NoCommand", "|  ", PrinterKind::kCommand, "", true},
                    SettingCase{"SocketWithoutHost", "socket://", PrinterKind::kSocket, "", true},
                    SettingCase{"SocketPortZero", "socket://p:0", PrinterKind::kSocket, "", true},
                    SettingCase{"SocketPortNotANumber", "socket://p:lpt", PrinterKind::kSocket, "", true},
                    SettingCase{"SocketPortTooLarge", "socket://p:65536", PrinterKind::kSocket, "", true},
                    SettingCase{"SocketEmptyPort", "socket://p:", PrinterKind::kSocket, "", true}),
    [](const testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

TEST(FileDestination, AppendsEveryByteUnchanged) {
  TempDir dir;
  const fs::path file = dir.path / "lpt1.prn";
  std::ofstream(file, std::ios::binary) << "earlier\n";
  FilePrinter printer(file.string());
  EXPECT_EQ(printer.Status(), kStatusReady);
  const std::string bytes = AllBytes();
  // Sending one byte at a time makes each value cross in a write of its own, so one that is
  // dropped or doubled shows in the count. All 262 sends belong to one job, which ends only at
  // End.
  for (char c : bytes) EXPECT_EQ(Send(printer, std::string(1, c)), 1u);
  EXPECT_EQ(End(printer), "");
  EXPECT_EQ(ReadAll(file), "earlier\n" + bytes);
  // The same object takes another job after the first has ended, and that job must append too, not
  // start the file afresh.
  Send(printer, "second run");
  EXPECT_EQ(End(printer), "");
  EXPECT_EQ(ReadAll(file), "earlier\n" + bytes + "second run");
}

TEST(FileDestination, AFileThatCannotBeOpenedIsNotReady) {
  FilePrinter printer("/nonexistent-directory/lpt1.prn");
  EXPECT_EQ(printer.Status(), kStatusOffline);
  // The write has to report failure here, not just take nothing, or Send would loop for ever.
  EXPECT_EQ(Send(printer, "x"), 0u);
}

TEST(FileDestination, AFullDiskIsReportedInWords) {
  // This device opens normally and fails every write for lack of space. The count sent is not
  // checked; what matters is that the job's report names the path.
  FilePrinter printer("/dev/full");
  Send(printer, "page");
  EXPECT_NE(End(printer).find("/dev/full"), std::string::npos);
}

TEST(CommandDestination, TheCommandGetsTheStreamOnItsInput) {
  TempDir dir;
  const fs::path copy = dir.path / "copy.prn";
  // With -a the second job's tee adds to the copy; without it the new process would empty the file
  // and the first job's bytes would be lost.
  CommandPrinter printer({"tee", "-a", copy.string()});
  EXPECT_EQ(printer.Status(), kStatusReady);
  const std::string bytes = AllBytes();
  EXPECT_EQ(Send(printer, bytes), bytes.size());
  EXPECT_EQ(End(printer), "");
  EXPECT_EQ(ReadAll(copy), bytes);
  // The next run is a new job, a new process.
  Send(printer, "job two");
  EXPECT_EQ(End(printer), "");
  EXPECT_EQ(ReadAll(copy), bytes + "job two");
}

TEST(CommandDestination, ALargeStreamDoesNotStall) {
  TempDir dir;
  const fs::path copy = dir.path / "big.prn";
  CommandPrinter printer({"tee", copy.string()});
  // 32 blocks of 64 KiB make 2 MiB, far more than a pipe holds, so the command must drain its
  // input while Send is still writing. tee also repeats everything on its standard output, which
  // must not block it either.
  const std::string block(64 * 1024, 'x');
  for (int i = 0; i < 32; ++i) ASSERT_EQ(Send(printer, block), block.size());
  EXPECT_EQ(End(printer), "");
  EXPECT_EQ(fs::file_size(copy), 32u * block.size());
}

TEST(CommandDestination, ItsErrorOutputComesBackInWords) {
  // cat reads all the input first, so the job fails only by its exit. The expected report is the
  // command's own error text, without the exit status 3.
  CommandPrinter printer({"sh", "-c", "cat >/dev/null; echo 'lp: printer out of paper' >&2; exit 3"});
  Send(printer, "text");
  EXPECT_EQ(End(printer), "Printer command: lp: printer out of paper");
}

TEST(CommandDestination, AFailingCommandIsReported) {
  // This command writes no error text, so the report falls back on its name and exit status.
  CommandPrinter printer({"false"});
  Send(printer, "text");
  EXPECT_EQ(End(printer), "Printer command false failed with exit status 1");
}

TEST(CommandDestination, ACommandThatStopsReadingDoesNotEndTheViewer) {
  CommandPrinter printer({"true"});
  // A block of 256 KiB is more than a pipe normally holds, so it cannot vanish into the buffer
  // unread. As true exits with 0, the exit status gives no reason for the report expected below.
  const std::string block(256 * 1024, 'x');
  Send(printer, block);  // the reader is gone: EPIPE, not SIGPIPE
  Send(printer, block);
  EXPECT_NE(End(printer), "");
}

TEST(CommandDestination, AMissingProgramIsNotReady) {
  CommandPrinter printer({"no-such-printer-program-here"});
  EXPECT_EQ(printer.Status(), kStatusOffline);
  EXPECT_EQ(Send(printer, "x"), 0u);
  EXPECT_NE(End(printer).find("no-such-printer-program-here"), std::string::npos);
}

// A network printer on 127.0.0.1: accepts one connection and keeps what it reads.
class LocalListener {
 public:
  // The address is zeroed, so it asks for port 0 and the system picks a free one, which
  // getsockname then reads back. Listening is left to Listen, so a test can also have a port that
  // refuses connections.
  LocalListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~LocalListener() {
    // The thread uses the socket and the members, so it must end before they go; destroying a
    // thread that is still joinable would also end the process. The join waits for every
    // connection promised to Listen, so a test that makes fewer hangs here.
    if (reader_.joinable()) reader_.join();
    ::close(fd_);
  }
  // Takes this many connections one after another.
  void Listen(int connections = 1) {
    ::listen(fd_, 4);
    // The read loop ends when the printer closes its side, and only then is the next connection
    // accepted. The results are written without a lock, so they may be read only after the thread
    // is joined.
    reader_ = std::thread([this, connections] {
      for (int i = 0; i < connections; ++i) {
        const int connection = ::accept(fd_, nullptr, nullptr);
        char chunk[4096];
        ssize_t n;
        std::string bytes;
        while ((n = ::read(connection, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(n));
        ::close(connection);
        perConnection.push_back(bytes);
        received += bytes;
      }
    });
  }
  // Joining makes the result complete, and it returns only once all the promised connections have
  // closed. Call it once: a second join on the same thread throws.
  std::string Received() {
    reader_.join();
    return received;
  }
  std::uint16_t port = 0;  // the port it is bound to
  std::string received;    // what the connections brought
  std::vector<std::string> perConnection;  // the same, one entry per connection

 private:
  int fd_ = -1;
  std::thread reader_;
};

TEST(SocketDestination, RawBytesOverOneConnectionPerRun) {
  LocalListener listener;
  // Only one connection is accepted, so if the ready test or any single send opened another, its
  // bytes would be missing from what the listener received.
  listener.Listen();
  SocketPrinter printer("127.0.0.1", listener.port);
  EXPECT_EQ(printer.Status(), kStatusReady);
  const std::string bytes = AllBytes();
  for (char c : bytes) Send(printer, std::string(1, c));
  EXPECT_EQ(End(printer), "");
  EXPECT_EQ(listener.Received(), bytes);
}

TEST(SocketDestination, EachReadyTestWithoutAPrintGetsAFreshConnection) {
  LocalListener listener;
  // The first ready test opens a connection that the second one drops unused, which leaves the
  // empty entry. The second connection then carries "job", survives the third ready test, and
  // carries " more".
  listener.Listen(2);
  SocketPrinter printer("127.0.0.1", listener.port);
  EXPECT_EQ(printer.Status(), kStatusReady);  // a print command cancelled after the test
  EXPECT_EQ(printer.Status(), kStatusReady);
  Send(printer, "job");
  EXPECT_EQ(printer.Status(), kStatusReady);  // within a job the connection stays
  Send(printer, " more");
  EXPECT_EQ(End(printer), "");
  // Called for its join; perConnection may not be read before it.
  listener.Received();
  EXPECT_EQ(listener.perConnection, (std::vector<std::string>{"", "job more"}));
}

TEST(SocketDestination, ARefusedConnectionIsNotReady) {
  LocalListener bound;  // bound but not listening: connections are refused
  SocketPrinter printer("127.0.0.1", bound.port, 500);
  const std::optional<std::uint8_t> status = printer.Status();
  ASSERT_TRUE(status.has_value());
  // The mask leaves out 40h, so both 90h and D0h would count as ready: not busy and selected, with
  // neither paper out nor fault. Any other combination of the four bits passes as not ready.
  EXPECT_NE(*status & 0xB8, 0x90);
}

TEST(SocketDestination, ASlowNameLookupIsGivenUpWithinTheReadyTest) {
  // A getent that answers after 20 seconds, found first along PATH.
  TempDir dir;
  const fs::path getent = dir.path / "getent";
  // With exec the sleep takes the shell's place, so ending the process that was started ends the
  // sleep too, and no grandchild is left behind.
  std::ofstream(getent) << "#!/bin/sh\nexec sleep 20\n";
  // Without the execute permission the search along PATH would pass over this file.
  fs::permissions(getent, fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.path.string() + ":" + oldPath).c_str(), 1);
  SocketPrinter printer("slow-name.example", 9100, 300);
  const auto start = std::chrono::steady_clock::now();
  const std::optional<std::uint8_t> status = printer.Status();
  const auto took = std::chrono::steady_clock::now() - start;
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(status, kStatusOffline);
  EXPECT_LT(took, std::chrono::seconds(3)) << "bounded by the ready test's time, not the lookup's";
  EXPECT_EQ(printer.StatusReason(), "no address known for slow-name.example");
  // Cleared so that ECHILD can only come from this call. With WNOHANG a lookup still running would
  // give 0 and an ended one not yet waited for its process id; only having no child at all gives
  // -1 with ECHILD.
  errno = 0;
  EXPECT_TRUE(::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD) << "the lookup is not left running";
}

TEST(SocketDestination, AnUnknownHostIsNotReady) {
  // Names under .invalid are reserved never to resolve, so the test does not depend on the
  // network.
  SocketPrinter printer("no-such-host.invalid", 9100, 500);
  EXPECT_EQ(printer.Status(), kStatusOffline);
}

TEST(DeviceDestination, ADeviceWithoutPrinterStatusTakesTheBytes) {
  // The null device takes every byte but answers no printer status request, so its missing answer
  // must count as ready.
  DevicePrinter printer("/dev/null");
  EXPECT_EQ(printer.Status(), kStatusReady);
  EXPECT_EQ(Send(printer, "text"), 4u);
  EXPECT_EQ(End(printer), "");
}

TEST(DeviceDestination, AMissingDeviceIsNotReady) {
  DevicePrinter printer("/dev/no-such-lp9");
  EXPECT_EQ(printer.Status(), kStatusOffline);
  EXPECT_EQ(Send(printer, "x"), 0u);
}

TEST(PrinterChoice, WithoutSettingTheSpoolerWhenInstalledElseNoPrinter) {
  TempDir dir;
  std::map<std::string, std::string> env{{"PATH", dir.path.string()}};
  // The pointer leads into the map's own string and holds only until that entry is changed or
  // removed.
  const auto getenv = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  PrinterChoice none = OpenPrinterFromSetting(getenv);
  ASSERT_TRUE(none.error.empty());
  // Having no printer is not an error: there is still a device to ask, but its status is empty
  // instead of kStatusOffline.
  EXPECT_FALSE(none.device->Status().has_value());  // no port: "Printer not ready"

  const fs::path lp = dir.path / "lp";
  std::ofstream(lp) << "#!/bin/sh\ncat >/dev/null\n";
  fs::permissions(lp, fs::perms::owner_all);
  env["PATH"] = dir.path.string();
  // The spooler command is looked up along the process's own PATH when it runs.
  const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.path.string() + ":" + oldPath).c_str(), 1);
  PrinterChoice spooler = OpenPrinterFromSetting(getenv);
  ASSERT_TRUE(spooler.error.empty());
  EXPECT_EQ(spooler.device->Status(), kStatusReady);
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(PrinterChoice, AWrongSettingIsRefusedInWords) {
  const auto getenv = [](const char* name) -> const char* {
    // The value is compared as a string because comparing two char pointers would compare
    // addresses. Every other variable counts as unset.
    return std::string(name) == kPrinterVariable ? "socket://printer:x" : nullptr;
  };
  PrinterChoice choice = OpenPrinterFromSetting(getenv);
  EXPECT_NE(choice.error.find("VIEWER_PRINTER"), std::string::npos);
}

TEST(PrinterChoice, AQuotedShellLineWritesToAFile) {
  // The README's example: there is no shell, so a shell is asked for by name.
  TempDir dir;
  const std::string file = (dir.path / "out.prn").string();
  // Two layers of quotes: the setting removes the double ones and makes three arguments, sh, -c
  // and the line cat > '...'; the shell then removes the single ones, which keep a path with
  // blanks whole.
  const std::string value = "|sh -c \"cat > '" + file + "'\"";
  const auto getenv = [&](const char* name) -> const char* {
    return std::string(name) == kPrinterVariable ? value.c_str() : nullptr;
  };
  PrinterChoice choice = OpenPrinterFromSetting(getenv);
  ASSERT_TRUE(choice.error.empty());
  EXPECT_EQ(choice.device->Status(), kStatusReady);
  Send(*choice.device, "page");
  // The command runs in a process of its own, so the file is complete only after the job's end has
  // been waited for.
  EXPECT_EQ(End(*choice.device), "");
  EXPECT_EQ(ReadAll(file), "page");
}

TEST(PrinterChoice, AFileSettingAppendsToTheFile) {
  TempDir dir;
  const std::string file = (dir.path / "out.prn").string();
  const auto getenv = [&](const char* name) -> const char* {
    return std::string(name) == kPrinterVariable ? file.c_str() : nullptr;
  };
  PrinterChoice choice = OpenPrinterFromSetting(getenv);
  ASSERT_TRUE(choice.error.empty());
  Send(*choice.device, "abc");
  End(*choice.device);
  EXPECT_EQ(ReadAll(file), "abc");
}

}  // namespace
