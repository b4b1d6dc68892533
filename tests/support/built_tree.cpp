/*
 * Looks in turn for the environment variable, the programs and, if asked, tmux, and stops at the
 * first one absent, so missing gives a single reason even when several things are lacking.
 */
#include "tests/support/built_tree.h"

#include <cstdlib>

#include "tests/support/tmux_server.h"

BuiltTree FindBuiltTree(std::initializer_list<const char*> programs, NeedsTmux tmux) {
  BuiltTree tree;
  const char* dir = std::getenv("VIEWER_BUILD_DIR");
  if (dir == nullptr) {
    tree.missing = "VIEWER_BUILD_DIR is not set (ctest sets it)";
    return tree;
  }
  tree.dir = dir;
  for (const char* program : programs) {
    if (!std::filesystem::exists(tree.dir / program)) {
      tree.missing = (tree.dir / program).string() + " is not built";
      return tree;
    }
  }
  // command -v prints nothing for a command it cannot find.
  if (tmux == NeedsTmux::Yes && Shell("command -v tmux").empty()) tree.missing = "tmux is not installed";
  return tree;
}
