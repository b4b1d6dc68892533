// The test settings' swap fault: every service passes through to the real
// one until a program has run; then the one chosen fails, and only that one.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <string>

#include "app/test_hooks/fault_injecting_dos.h"
#include "platform/model/model_dos.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

struct FaultCase {
  std::string label;  // test name
  SwapFault fault;    // the setting
  bool readFails;     // reading a file fails once a program ran
  bool mapFails;      // mapping an EMS page fails then
  bool growFails;     // growing the memory block fails then
};

// What fails now, tried on each service.
struct Failures {
  bool read = false;  // the file read failed
  bool map = false;   // the EMS mapping failed
  bool grow = false;  // the memory block did not grow
};

class FaultInjecting : public testing::TestWithParam<FaultCase> {
 protected:
  FaultInjecting() {
    model.disks.AddFile("C:\\SWAP.BIN", "swapped bytes");
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* at = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    block = std::span<std::uint8_t>(static_cast<std::uint8_t*>(at), page);
  }
  ~FaultInjecting() override { munmap(block.data(), block.size()); }

  Failures Try(Dos& dos) {
    Failures failed;
    const DosResult<DosHandle> file = dos.files.Open("C:\\SWAP.BIN", DosAccess::kRead);
    EXPECT_TRUE(file.ok());
    std::array<std::uint8_t, 7> bytes{};
    const DosResult<std::uint32_t> read = dos.files.Read(file.value, bytes);
    failed.read = !read.ok() || read.value != bytes.size();
    dos.files.Close(file.value);
    const EmsResult<std::uint16_t> handle = dos.ems->Allocate(1);
    EXPECT_TRUE(handle.ok());
    failed.map = dos.ems->Map(handle.value, 0, 0) != kEmsOk || dos.ems->FramePage(0).empty();
    dos.ems->Release(handle.value);
    EXPECT_TRUE(dos.memory.Shrink(block));
    failed.grow = !dos.memory.Grow(block);
    if (failed.grow) model.memory.Grow(block);  // so that the test can unmap it
    return failed;
  }

  ModelDos model;
  std::span<std::uint8_t> block;  // one page, as the viewer's region is made of
};

TEST_P(FaultInjecting, FailsOnlyTheChosenServiceAndOnlyAfterAProgramRan) {
  const FaultCase& c = GetParam();
  FaultInjectingDos faulty(model.services, c.fault);
  Dos& dos = faulty.services();

  const Failures before = Try(dos);
  EXPECT_FALSE(before.read);
  EXPECT_FALSE(before.map);
  EXPECT_FALSE(before.grow);

  EXPECT_EQ(dos.programs.Execute("C:\\TOOL.EXE", ""), DosError::kNone);
  ASSERT_EQ(model.programs.runs.size(), 1u) << "the program runs on the real service";

  const Failures after = Try(dos);
  EXPECT_EQ(after.read, c.readFails);
  EXPECT_EQ(after.map, c.mapFails);
  EXPECT_EQ(after.grow, c.growFails);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultInjecting,
                         testing::Values(FaultCase{"None", SwapFault::kNone, false, false, false},
                                         FaultCase{"Grow", SwapFault::kGrow, false, false, true},
                                         FaultCase{"Read", SwapFault::kRead, true, false, false},
                                         FaultCase{"Map", SwapFault::kMap, false, true, false}),
                         [](const auto& info) { return info.param.label; });

TEST(FaultInjectingWithoutEms, HasNoExpandedMemoryEither) {
  ModelDos model;
  model.SetEmsInstalled(false);
  FaultInjectingDos faulty(model.services, SwapFault::kMap);
  EXPECT_EQ(faulty.services().ems, nullptr);
}

}  // namespace
