#pragma once
// Test-only programs: the host's DOS with one fault injected into the
// swap-in after a program has run, so that the viewer's ends 253 to 255 can
// be tried against the built programs. Every service passes through to the
// real one; after the first program has run, the one chosen fails:
//   grow  the memory block cannot be grown back (exit 255)
//   read  reading the swap file fails (exit 254)
//   map   mapping an expanded memory page fails (exit 253)

#include <cstdint>
#include <memory>

#include "platform/dos.h"

enum class SwapFault : std::uint8_t { kNone, kGrow, kRead, kMap };

class FaultInjectingDos {
 public:
  FaultInjectingDos(Dos& inner, SwapFault fault);
  ~FaultInjectingDos();
  FaultInjectingDos(const FaultInjectingDos&) = delete;
  FaultInjectingDos& operator=(const FaultInjectingDos&) = delete;

  Dos& services() { return *services_; }

  struct Parts;  // the decorators

 private:
  std::unique_ptr<Parts> parts_;  // the decorators over the inner services
  std::unique_ptr<Dos> services_;  // what the machine holds: the decorators
};
