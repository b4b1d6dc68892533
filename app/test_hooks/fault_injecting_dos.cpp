/*
 * Wraps the services of a DOS in decorators that pass calls on until a program has run, and from
 * then on make one chosen service fail. The decorators share one arming record: the one that runs
 * programs sets it, the ones for files, expanded memory and memory blocks consult it before the
 * call that can fail. Nothing clears it again, so the fault stays for the rest of the run. Disks
 * and printer are handed on undecorated.
 */
#include "app/test_hooks/fault_injecting_dos.h"

namespace {

constexpr EmsStatus kEmsSoftwareError = 0x80;

// Set once a program has run: the swap-in comes next.
struct FaultArming {
  SwapFault fault = SwapFault::kNone;  // which service fails
  bool armed = false;                  // a program has run
  // With kRead chosen, Fails(kRead) is false until a program has run and true afterwards, while
  // Fails(kMap) stays false throughout. With kNone chosen, no decorator fails, since each asks
  // about a real fault.
  bool Fails(SwapFault service) const { return armed && fault == service; }
};

// Decorates the file services; only Read can fail, so opening, seeking and closing still work
// while the fault is active.
class Files : public DosFiles {
 public:
  Files(DosFiles& inner, const FaultArming& arming) : inner_(inner), arming_(arming) {}
  DosResult<DosHandle> Open(std::string_view path, DosAccess access) override { return inner_.Open(path, access); }
  DosResult<DosHandle> Create(std::string_view path, std::uint8_t attributes) override {
    return inner_.Create(path, attributes);
  }
  DosResult<DosHandle> CreateNew(std::string_view path, std::uint8_t attributes) override {
    return inner_.CreateNew(path, attributes);
  }
  DosResult<DosHandle> OpenForAppend(std::string_view path) override { return inner_.OpenForAppend(path); }
  DosResult<std::uint32_t> Read(DosHandle handle, std::span<std::uint8_t> into) override {
    // Once armed, this applies to reads through any handle, not just the swap file's. The inner
    // service is not called, so neither the buffer nor the file position changes.
    if (arming_.Fails(SwapFault::kRead)) return DosResult<std::uint32_t>::Fail(DosError::kReadFault);
    return inner_.Read(handle, into);
  }
  DosResult<std::uint32_t> Write(DosHandle handle, std::span<const std::uint8_t> bytes) override {
    return inner_.Write(handle, bytes);
  }
  DosResult<std::uint32_t> Seek(DosHandle handle, std::int32_t offset, DosSeekFrom from) override {
    return inner_.Seek(handle, offset, from);
  }
  DosError Close(DosHandle handle) override { return inner_.Close(handle); }
  DosResult<DosHandle> Duplicate(DosHandle handle) override { return inner_.Duplicate(handle); }
  DosError Delete(std::string_view path) override { return inner_.Delete(path); }
  DosResult<std::uint8_t> GetAttributes(std::string_view path) override { return inner_.GetAttributes(path); }
  DosError SetAttributes(std::string_view path, std::uint8_t attributes) override {
    return inner_.SetAttributes(path, attributes);
  }
  DosResult<std::string> SpelledOnDisk(std::string_view path) override { return inner_.SpelledOnDisk(path); }
  DosResult<DosDirEntry> FindFirst(std::string_view path, std::uint8_t attributeMask) override {
    return inner_.FindFirst(path, attributeMask);
  }
  std::string DeviceReport() override { return inner_.DeviceReport(); }
  DosResult<std::uint16_t> DeviceInfo(DosHandle handle) override { return inner_.DeviceInfo(handle); }
  DosResult<std::string> TrueName(std::string_view path) override { return inner_.TrueName(path); }

 private:
  DosFiles& inner_;
  const FaultArming& arming_;
};

// The one decorator that changes the shared record, which is why it holds it by non-const
// reference.
class Programs : public DosPrograms {
 public:
  Programs(DosPrograms& inner, FaultArming& arming) : inner_(inner), arming_(arming) {}
  DosError Execute(std::string_view programPath, std::string_view commandTail) override {
    const DosError error = inner_.Execute(programPath, commandTail);
    // Set after the inner call returns, so services used while the program runs still work. The
    // result is not looked at: a program that failed to start arms the fault too.
    arming_.armed = true;
    return error;
  }
  std::string ProgramName(std::string_view name) override { return inner_.ProgramName(name); }

 private:
  DosPrograms& inner_;
  FaultArming& arming_;
};

class Ems : public ExpandedMemory {
 public:
  Ems(ExpandedMemory& inner, const FaultArming& arming) : inner_(inner), arming_(arming) {}
  EmsResult<std::uint16_t> PageFrame() override { return inner_.PageFrame(); }
  std::uint16_t FreePages() override { return inner_.FreePages(); }
  EmsResult<std::uint16_t> Allocate(std::uint16_t pages) override { return inner_.Allocate(pages); }
  EmsStatus Map(std::uint16_t handle, std::uint16_t logicalPage, std::uint8_t physicalPage) override {
    // Returns before the inner call, so the real mapping stays as it was.
    if (arming_.Fails(SwapFault::kMap)) return kEmsSoftwareError;
    return inner_.Map(handle, logicalPage, physicalPage);
  }
  EmsStatus Release(std::uint16_t handle) override { return inner_.Release(handle); }
  EmsStatus SavePageMap(std::uint16_t handle) override { return inner_.SavePageMap(handle); }
  EmsStatus RestorePageMap(std::uint16_t handle) override { return inner_.RestorePageMap(handle); }
  std::span<std::uint8_t> FramePage(std::uint8_t physicalPage) override {
    // A failed mapping leaves nothing mapped to copy from.
    if (arming_.Fails(SwapFault::kMap)) return {};
    return inner_.FramePage(physicalPage);
  }

 private:
  ExpandedMemory& inner_;
  const FaultArming& arming_;
};

// Shrinking and allocating pass through, so the memory can be given up before a program runs and
// the fault shows only when it is wanted back.
class Memory : public DosMemory {
 public:
  Memory(DosMemory& inner, const FaultArming& arming) : inner_(inner), arming_(arming) {}
  std::span<std::uint8_t> Allocate(std::size_t bytes) override { return inner_.Allocate(bytes); }
  void Release(std::span<std::uint8_t> block) override { inner_.Release(block); }
  bool Shrink(std::span<std::uint8_t> block) override { return inner_.Shrink(block); }
  bool Grow(std::span<std::uint8_t> block) override {
    // Refuses without trying, so the block keeps the size it had.
    if (arming_.Fails(SwapFault::kGrow)) return false;
    return inner_.Grow(block);
  }

 private:
  DosMemory& inner_;
  const FaultArming& arming_;
};

}  // namespace

// The decorators keep references to the arming member beside them, so a Parts must stay where it
// was built; the owner holds it by pointer.
struct FaultInjectingDos::Parts {
  Parts(Dos& inner, SwapFault fault)
      : arming{fault, false},
        files(inner.files, arming),
        programs(inner.programs, arming),
        ems(inner.ems ? std::make_unique<Ems>(*inner.ems, arming) : nullptr),
        memory(inner.memory, arming) {}
  // Must stay the first member: members are built in the order declared, and the others take a
  // reference to this one.
  FaultArming arming;         // when and what fails
  Files files;                // reads fail (read)
  Programs programs;          // arms the fault after a program ran
  std::unique_ptr<Ems> ems;   // mappings fail (map); null without expanded memory
  Memory memory;              // growing fails (grow)
};

// Relies on parts_ being declared before services_ in the class: the Dos record is made from the
// decorators, so they must exist first, and they are destroyed after it. The inner Dos has to
// outlive this object.
FaultInjectingDos::FaultInjectingDos(Dos& inner, SwapFault fault)
    : parts_(std::make_unique<Parts>(inner, fault)),
      services_(std::make_unique<Dos>(Dos{parts_->files, inner.disks, parts_->programs, inner.printer,
                                          parts_->ems.get(), parts_->memory})) {}

// Defined here because destroying the unique_ptr needs the full Parts, which the header only
// declares.
FaultInjectingDos::~FaultInjectingDos() = default;
