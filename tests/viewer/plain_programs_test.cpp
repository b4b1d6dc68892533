// The programs users get carry no test hook: neither the test settings'
// names nor the crashing keyboard or the fault-injecting DOS are in their
// files, so nothing in the environment can make them crash or fail. Only
// the test-only variant has them.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/built_tree.h"
#include "tests/support/temp_files.h"

namespace {

// What a program with a test hook in it carries: the settings' names and the
// hooks' classes (in the symbols the build tree's programs keep).
constexpr const char* kHookMarks[] = {"VIEWER_TEST_HEAP_BYTES", "VIEWER_TEST_SWAP_FAULT", "VIEWER_TEST_CRASH",
                                      "FaultInjectingDos", "CrashingKeyboard"};

TEST(PlainPrograms, CarryNoTestHookAndTheTestVariantDoes) {
  const BuiltTree found = FindBuiltTree({"docview", "indexview", "manualview", "docview_test_hooks"});
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  for (const char* program : {"docview", "indexview", "manualview"}) {
    const std::string bytes = ReadAll(found.dir / program);
    ASSERT_FALSE(bytes.empty()) << program;
    for (const char* mark : kHookMarks) {
      EXPECT_EQ(bytes.find(mark), std::string::npos) << program << " carries " << mark;
    }
  }
  const std::string variant = ReadAll(found.dir / "docview_test_hooks");
  for (const char* mark : kHookMarks) {
    EXPECT_NE(variant.find(mark), std::string::npos) << "the test-only variant lacks " << mark;
  }
}

}  // namespace
