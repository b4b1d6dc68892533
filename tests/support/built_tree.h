#pragma once
// The build tree whose programs the tests start (VIEWER_BUILD_DIR, which
// ctest sets), and whether what a test needs is there; a test without it is
// skipped with the reason.

#include <filesystem>
#include <initializer_list>
#include <string>

struct BuiltTree {
  std::filesystem::path dir;  // the build tree
  std::string missing;        // empty when everything asked for is there; else why not
};

enum class NeedsTmux : bool { No, Yes };

// programs: paths inside the build tree (such as "indexview" or "docbuild/docbuild").
BuiltTree FindBuiltTree(std::initializer_list<const char*> programs, NeedsTmux tmux = NeedsTmux::No);
