// In a real terminal (tmux): a viewer made by the builder, a block marked
// with B and Down, sent to a file with T, and the file compared byte for byte.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/built_tree.h"
#include "tests/support/temp_files.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

class OutputInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"docview", "docbuild/docbuild"}, NeedsTmux::Yes);
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    build = found.dir;
  }
  fs::path build;     // the build tree
  TmuxPane pane;      // its own server, removed with the test
};

TEST_F(OutputInTmux, MarkABlockAndSendItToAFile) {
  const fs::path dir = pane.directory();
  std::ofstream source(dir / "doc.txt", std::ios::binary);
  source << "title: Output test\noutput-level: 2\n---\n";
  for (int n = 1; n <= 40; ++n) {
    if (n == 24) {
      source << "Line 24 has {1}bold{/1} and {2}italic{/2} words\n";
    } else {
      source << "Line " << n << "\n";
    }
  }
  source.close();
  const std::string made = Shell(ShellQuote((build / "docbuild" / "docbuild").string()) + " " +
                                 ShellQuote((dir / "doc.txt").string()) + " --attach-to " +
                                 ShellQuote((build / "docview").string()) + " -o " +
                                 ShellQuote((dir / "testview").string()) + " 2>&1");
  ASSERT_TRUE(fs::exists(dir / "testview")) << made;

  pane.Tmux("new-session -d -s v -x 80 -y 25 " +
       ShellQuote("cd " + ShellQuote(dir.string()) + " && TERM=xterm-256color ./testview; sleep 30"));
  ASSERT_NE(pane.WaitFor("<T>o file").find("<T>o file"), std::string::npos);
  // B at the bottom line, 23; two lines down: the block is 23..25.
  pane.Tmux("send-keys -t v b Down Down");
  pane.WaitFor(" L:   25");
  pane.Tmux("send-keys -t v t");
  pane.WaitFor("<M>arked text?");
  pane.Tmux("send-keys -t v Enter");
  pane.WaitFor("Filename to send to:");
  pane.Tmux("send-keys -t v block.txt Enter");
  const fs::path file = dir / "block.txt";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  const std::string expected = "\r\n\r\nLine 23\r\nLine 24 has <bold> and <italic> words\r\nLine 25\r\n";
  while (ReadAll(file) != expected && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(ReadAll(file), expected) << pane.Tmux("capture-pane -p -t v");
  pane.Tmux("send-keys -t v q");
}

}  // namespace
