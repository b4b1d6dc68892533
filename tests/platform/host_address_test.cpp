// A network printer's host name turned into addresses without the C
// library's name lookup (the programs are static): numeric forms, the
// lines of getent ahosts, and a real lookup through getent.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/printer/host_address.h"
#include "tests/support/tmux_server.h"

namespace {

// Checks how a host name and port become socket addresses: directly from numeric text, from the
// output of getent ahosts, and through ResolveHost as a whole. Text turns each address back into
// "address port", so one string comparison covers both.
std::string Text(const HostAddress& a) {
  char buffer[INET6_ADDRSTRLEN] = {};
  if (a.address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a.address);
    inet_ntop(AF_INET, &v4->sin_addr, buffer, sizeof buffer);
    // The port is held in network byte order and must be converted before printing.
    return std::string(buffer) + " " + std::to_string(ntohs(v4->sin_port));
  }
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a.address);
  inet_ntop(AF_INET6, &v6->sin6_addr, buffer, sizeof buffer);
  return std::string(buffer) + " " + std::to_string(ntohs(v6->sin6_port));
}

TEST(NumericAddress, ReadsBothFamiliesAndRefusesNames) {
  EXPECT_EQ(Text(*NumericAddress("10.0.0.5", 515)), "10.0.0.5 515");
  EXPECT_EQ(Text(*NumericAddress("::1", 9100)), "::1 9100");
  EXPECT_FALSE(NumericAddress("printer.local", 9100));
  // Three parts are refused, although some older address parsers accept such short forms.
  EXPECT_FALSE(NumericAddress("10.0.0", 9100));
  EXPECT_FALSE(NumericAddress("", 9100));
}

TEST(AddressesFromGetent, EachAddressOnceInItsOrder) {
  const std::string output =
      "192.168.1.20    STREAM printer.local\n"
      "192.168.1.20    DGRAM  \n"
      "192.168.1.20    RAW    \n"
      "fe80::1         STREAM \n"
      "garbage line\n"
      "\n";
  // getent repeats an address for each socket type, so three lines give one entry; lines without
  // an address are skipped.
  const std::vector<HostAddress> found = AddressesFromGetent(output, 9100);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(Text(found[0]), "192.168.1.20 9100");
  EXPECT_EQ(Text(found[1]), "fe80::1 9100");
}

TEST(ResolveHost, LocalhostAndNumbersNeedNoLookup) {
  const std::vector<HostAddress> local = ResolveHost("localhost", 631);
  ASSERT_EQ(local.size(), 2u);
  EXPECT_EQ(Text(local[0]), "127.0.0.1 631");
  EXPECT_EQ(Text(local[1]), "::1 631");
  ASSERT_EQ(ResolveHost("127.0.0.2", 1).size(), 1u);
}

TEST(ResolveHost, ANameIsLookedUpThroughTheSystem) {
  if (Shell("command -v getent").empty()) GTEST_SKIP() << "no getent on this machine";
  char name[256] = {};
  // The last byte stays zero, because gethostname may leave a cut-off name unterminated.
  ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
  if (Shell(std::string("getent ahosts ") + ShellQuote(name)).empty()) GTEST_SKIP() << "the machine's own name is unknown to it";
  EXPECT_FALSE(ResolveHost(name, 9100).empty()) << name;
  // The .invalid domain is reserved and never resolves.
  EXPECT_TRUE(ResolveHost("no-such-host.invalid", 9100).empty());
  EXPECT_TRUE(ResolveHost("-s", 9100).empty()) << "an option is no host name";
}

}  // namespace
