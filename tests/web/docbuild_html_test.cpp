// docbuild --html through the built tool: the page it writes, where it finds
// the generic web viewer, and the command lines it refuses.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "docbuild/page_output.h"
#include "tests/support/built_tree.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives each test a scratch directory holding a small source document, and runs the built tool on
// it through the shell.
class DocbuildHtml : public ::testing::Test {
 protected:
  void SetUp() override {
    const BuiltTree found = FindBuiltTree({"docbuild/docbuild", "docview.html"});
    // GTEST_SKIP returns from SetUp here, so dir_ stays empty. TearDown still runs, and remove_all
    // finds nothing at an empty path.
    if (!found.missing.empty()) GTEST_SKIP() << found.missing;
    tree_ = found.dir;
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("docbuild_html_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // docbuild is started.
    std::ofstream(dir_ / "doc.txt") << "title: Web notes\n---\nThe first line.\n[X-P:OTHER] The other page\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // docbuild's exit code with the arguments; what it said goes to said.txt.
  int Run(const std::string& arguments) {
    // The order matters: stdout goes to the file first, then 2>&1 sends stderr after it. Each run
    // overwrites said.txt, so Said() gives only the latest run's output.
    const std::string command = (tree_ / "docbuild/docbuild").string() + " " + arguments + " >" +
                                (dir_ / "said.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. A shell that
    // did not exit normally gives -1, a code no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Said() { return ReadAll(dir_ / "said.txt"); }

  std::filesystem::path tree_, dir_;
};

TEST_F(DocbuildHtml, WritesThePageFromTheWebViewerBesideTheTool) {
  const std::filesystem::path page = dir_ / "notes.html";
  ASSERT_EQ(Run((dir_ / "doc.txt").string() + " --html " + page.string() + " --page-beside other.html"), 0) << Said();
  const std::string html = ReadAll(page);
  EXPECT_TRUE(IsGenericWebViewer(html));
  EXPECT_NE(html.find("<title>Web notes</title>"), std::string::npos);
  // The page list holds the name without its ending: other.html on the command line becomes
  // "other".
  EXPECT_NE(html.find("type=\"application/json\">[\"other\"]</script>"), std::string::npos);
  // The generic page's script element is empty, so finding it unchanged would mean that no
  // document was attached.
  EXPECT_EQ(html.find("<script id=\"viewer-document\" type=\"application/octet-stream\"></script>"), std::string::npos)
      << "the document is inside";
  EXPECT_LT(html.size(), ReadAll(tree_ / "docview.html").size() + 20000) << "the image goes in compressed";
}

TEST_F(DocbuildHtml, RefusesWhatIsNoWebViewerAndWrongCommandLines) {
  std::ofstream(dir_ / "other.html") << "<html><body>a page of another kind</body></html>";
  const std::string source = (dir_ / "doc.txt").string();
  const std::string out = (dir_ / "out.html").string();
  struct Case {
    std::string arguments;
    int code;
    const char* says;
  };
  // Code 1 goes with a viewer page that is of the wrong kind or cannot be found, code 2 with
  // arguments refused as such.
  const Case cases[] = {
      {source + " --html " + out + " --web-viewer " + (dir_ / "other.html").string(), 1,
       "is not the generic web viewer"},
      {source + " --html " + out + " --web-viewer " + (dir_ / "missing.html").string(), 1, "docview.html"},
      {source + " --html " + out + " --page-beside other", 2, "NAME.html"},
      {source + " --html " + out + " --page-beside ../other.html", 2, "NAME.html"},
      {source + " --page-beside other.html", 2, "go with --html"},
      {source + " --html", 2, "needs a file name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), c.code) << c.arguments;
    EXPECT_NE(Said().find(c.says), std::string::npos) << c.arguments << "\n" << Said();
    // The cases share one output path and nothing deletes it between them, so a file written by
    // one case would fail the later ones as well.
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing written: " << c.arguments;
  }
}

}  // namespace
