#pragma once
// The I/O ports of the modelled display: the CGA mode control register 3D8h
// (write-only) and the display status register 3DAh. Every port but 3DAh
// reads FFh, as an empty bus.

#include "platform/hardware.h"
#include "platform/pc/pc_state.h"

class PcPorts : public IoPorts {
 public:
  explicit PcPorts(PcDisplayState& state) : state_(state) {}
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;

 private:
  PcDisplayState& state_;
};

