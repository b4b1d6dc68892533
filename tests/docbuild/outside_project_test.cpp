// add_document_viewer from a project of someone else's that adds the
// viewer's tree with add_subdirectory (tests/docbuild/outside_project): it
// configures, its viewer is made of the viewer's own main, and it is linked
// as the build tree's indexview and docview are (statically, unless the
// build links the programs dynamically). Configured only: building it would
// compile the whole tree again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/built_tree.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The value of a variable in a build tree's CMakeCache.txt; empty when it has none.
std::string CacheValue(const std::filesystem::path& build, const std::string& name) {
  const std::string cache = ReadAll(build / "CMakeCache.txt");
  for (const char* type : {":BOOL=", ":STRING=", ":FILEPATH=", ":INTERNAL="}) {
    const std::string key = "\n" + name + type;
    const std::size_t at = cache.find(key);
    if (at != std::string::npos) {
      const std::size_t start = at + key.size();
      return cache.substr(start, cache.find('\n', start) - start);
    }
  }
  return "";
}

bool LinksStatically(const std::filesystem::path& linkCommand) {
  return ReadAll(linkCommand).find(" -static") != std::string::npos;
}

TEST(OutsideProject, AddDocumentViewerMakesTheSameProgramAsTheShippedOnes) {
  const BuiltTree found = FindBuiltTree({"docview", "indexview"});
  if (!found.missing.empty()) GTEST_SKIP() << found.missing;
  if (CacheValue(found.dir, "CMAKE_GENERATOR") != "Unix Makefiles") {
    GTEST_SKIP() << "the link commands are read as the Makefile generator writes them";
  }
  const std::filesystem::path shippedLink = found.dir / "documents/CMakeFiles/indexview.dir/link.txt";
  const std::filesystem::path docviewLink = found.dir / "app/program/CMakeFiles/docview.dir/link.txt";
  ASSERT_TRUE(std::filesystem::exists(shippedLink)) << shippedLink;
  ASSERT_TRUE(std::filesystem::exists(docviewLink)) << docviewLink;

  const std::filesystem::path build =
      std::filesystem::path(::testing::TempDir()) / ("outside_project_" + std::to_string(getpid()));
  std::filesystem::remove_all(build);
  const std::string log = build.string() + ".log";
  const std::string configure = std::string(CMAKE_COMMAND) + " -S " + PROJECT_SOURCE_DIR +
                                "/tests/docbuild/outside_project -B " + build.string() +
                                " -DVIEWER_SOURCE_DIR=" + PROJECT_SOURCE_DIR +
                                " -DVIEWER_SANITIZE=" + CacheValue(found.dir, "VIEWER_SANITIZE") +
                                " -DCMAKE_CXX_COMPILER=" + CacheValue(found.dir, "CMAKE_CXX_COMPILER") + " >" +
                                log + " 2>&1";
  ASSERT_EQ(std::system(configure.c_str()), 0) << configure << "\n" << ReadAll(log);

  const std::filesystem::path dir = build / "CMakeFiles/gardenview.dir";
  const std::string make = ReadAll(dir / "build.make");
  EXPECT_NE(make.find(std::string(PROJECT_SOURCE_DIR) + "/app/program/main.cpp"), std::string::npos)
      << "the viewer's main, from the viewer's tree";
  EXPECT_NE(make.find("gardenview_document.cpp"), std::string::npos) << "the document's generated source";
  const std::string flags = ReadAll(dir / "flags.make");
  EXPECT_TRUE(flags.find("-std=c++20") != std::string::npos || flags.find("-std=gnu++20") != std::string::npos)
      << "the viewer's headers need C++20: " << flags;
  EXPECT_EQ(LinksStatically(dir / "link.txt"), LinksStatically(shippedLink)) << ReadAll(dir / "link.txt");
  EXPECT_EQ(LinksStatically(docviewLink), LinksStatically(shippedLink)) << ReadAll(docviewLink);
  EXPECT_EQ(LinksStatically(shippedLink), CacheValue(found.dir, "VIEWER_STATIC_PROGRAMS") == "ON");
  // The tests and benchmarks are this project's own: the outside build has none.
  EXPECT_FALSE(std::filesystem::exists(build / "viewer/tests")) << "tests configured for the outside project";

  std::filesystem::remove_all(build);
  std::filesystem::remove(log);
}

}  // namespace
