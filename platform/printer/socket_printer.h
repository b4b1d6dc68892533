#pragma once
// LPT1 as a network printer taking raw bytes over TCP (port 9100 as a rule):
// one connection per print run, made at the ready test.

#include <cstdint>
#include <string>

#include "platform/printer_device.h"

inline constexpr std::uint16_t kRawPrinterPort = 9100;
inline constexpr int kConnectTimeoutMs = 3000;  // the ready test waits this long for the printer

class SocketPrinter : public PrinterDevice {
 public:
  SocketPrinter(std::string host, std::uint16_t port, int connectTimeoutMs = kConnectTimeoutMs);
  ~SocketPrinter() override;
  SocketPrinter(const SocketPrinter&) = delete;
  SocketPrinter& operator=(const SocketPrinter&) = delete;

  std::optional<std::uint8_t> Status() override;
  std::string StatusReason() override { return statusReason_; }
  DeviceWrite Write(std::span<const std::uint8_t> bytes, int waitMs) override;
  std::optional<std::string> EndJob(int waitMs) override;
  void AbandonJob() override;

 private:
  bool Connect();
  void Disconnect();
  std::string host_;
  std::uint16_t port_;
  int timeoutMs_;
  int fd_ = -1;           // the connection of the current job; -1 between jobs
  bool sentThisJob_ = false;  // bytes went over fd_ since the last job end
  std::string statusReason_;  // why the last ready test failed
  std::string problem_;   // the first failure of this job
};
