// docbuild --html: the document attached to the generic web viewer's page.

#include "docbuild/page_output.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(PageOutput, Base64AsRfc4648) {
  // The lengths cover each remainder of 3: one byte over ends in "==", two bytes in "=", and a
  // full group has no padding.
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) EXPECT_EQ(Base64(Bytes(plain)), coded) << plain;
}

TEST(PageOutput, TheImageGoesInCompressedWithTitleAndPages) {
  // The document script starts out filled with OLD, so the test shows that its content is
  // replaced, not added to.
  const std::string viewer =
      "<title>Document viewer</title><script id=\"viewer-document\" type=\"application/octet-stream\">OLD</script>"
      "<script id=\"viewer-pages\" type=\"application/json\">[]</script><script>code</script>";
  ASSERT_TRUE(IsGenericWebViewer(viewer));
  EXPECT_FALSE(IsGenericWebViewer("<html>some other page</html>"));
  // Equal bytes pack very well, so the Base64 text has to stay under 7000 characters although
  // Base64 itself adds a third.
  const std::vector<std::uint8_t> image(70000, 0x20);
  const std::string page = AttachToPage(viewer, image, "Notes & <more>", {"manualview"});
  EXPECT_NE(page.find("<title>Notes &amp; &lt;more&gt;</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("type=\"application/json\">[\"manualview\"]</script>"), std::string::npos);
  EXPECT_NE(page.find("<script>code</script>"), std::string::npos);
  EXPECT_EQ(page.find("OLD"), std::string::npos);

  // What stands in the document's script unpacks to the image.
  const std::string open = "type=\"application/octet-stream\">";
  const std::size_t from = page.find(open) + open.size();
  const std::string coded = page.substr(from, page.find("</script>", from) - from);
  EXPECT_LT(coded.size(), image.size() / 10) << "compressed";
  EXPECT_EQ(coded, Base64(Deflated(image)));
  std::vector<std::uint8_t> packed = Deflated(image);
  std::vector<std::uint8_t> unpacked(image.size() + 1);
  // size goes in as the room available and comes back as the length unpacked. The spare byte lets
  // a result one byte too long reach the comparison and fail there.
  uLongf size = unpacked.size();
  // uncompress expects the zlib format with its header and checksum, so raw deflate data would
  // fail here.
  ASSERT_EQ(uncompress(unpacked.data(), &size, packed.data(), packed.size()), Z_OK);
  unpacked.resize(size);
  EXPECT_EQ(unpacked, image);

  // Attaching again replaces the document.
  const std::string again = AttachToPage(page, Bytes("xyz"), "", {});
  // The input was a page already filled, so the script must be found by its opening tag and not by
  // being empty.
  EXPECT_NE(again.find(Base64(Deflated(Bytes("xyz")))), std::string::npos);
  EXPECT_EQ(again.find(coded), std::string::npos);
}

}  // namespace
