#pragma once
// The addresses of a network printer's host name. The viewer programs are
// linked statically, where the C library's name lookup would need the
// shared libraries of the glibc they were built with: a numeric address or
// localhost is read here, and any other name is asked of the system's own
// lookup tool (getent, started without a shell), which reads the system's
// name service configuration as every dynamically linked program does.

#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kLookupTimeoutMs = 3000;  // the longest a name lookup may take

// One address to connect to.
struct HostAddress {
  sockaddr_storage address{};  // IPv4 or IPv6, with the port
  socklen_t length = 0;        // bytes of address in use
};

// A numeric IPv4 or IPv6 address with the port; empty when text is not one.
std::optional<HostAddress> NumericAddress(std::string_view text, std::uint16_t port);
// The addresses of the lines getent ahosts prints ("ADDRESS STREAM name"),
// in their order, once each.
std::vector<HostAddress> AddressesFromGetent(std::string_view output, std::uint16_t port);
// Every address of host: numeric, localhost, or through getent; empty when
// none is known within timeoutMs (a lookup that takes longer is stopped).
std::vector<HostAddress> ResolveHost(const std::string& host, std::uint16_t port, int timeoutMs = kLookupTimeoutMs);
