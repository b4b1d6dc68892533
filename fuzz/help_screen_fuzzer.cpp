// HELP.DOC read for the help screen, and the help screen shown (H, F1).
//
// Input: one byte choosing the screen's rows (25, 43 or 50), then the file.
// Properties:
// - the lines read are those of a reading of the format written here: CR LF,
//   a lone LF or a lone CR end a line, a last line without an ending counts,
//   1Ah ends the file, a line keeps at most 255 characters, and no more
//   lines than asked for;
// - a line's label ends with its first colon;
// - while the help waits for its key, each line stands on its row from
//   column 2, its label yellow on blue and the rest white on blue; a line
//   longer than the row runs on into the next, where the next line is
//   written over it; the footer stands on the last row; nothing outside
//   the screen was written;
// - after the key the screen is the page it was before, cell for cell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docbuild/document_builder.h"
#include "docstore/document_image.h"
#include "fuzz/fuzz_pc.h"
#include "menus/help_text.h"
#include "app/viewer.h"

namespace {

constexpr std::uint8_t kRowChoices[] = {25, 43, 50};
constexpr std::uint8_t kLabelAttr = 0x1E, kTextAttr = 0x1F;  // yellow and white on blue
constexpr std::size_t kFirstRow = 3, kFirstColumn = 2;

std::vector<std::string> ReadHelp(std::string_view bytes, std::size_t most) {
  std::vector<std::string> lines;
  const std::size_t end = std::min(bytes.find('\x1A'), bytes.size());
  std::size_t i = 0;
  while (i < end && lines.size() < most) {
    std::string line;
    while (i < end && bytes[i] != '\r' && bytes[i] != '\n') {
      if (line.size() < kHelpLineMost) line.push_back(bytes[i]);
      ++i;
    }
    // CR LF, a lone CR or a lone LF: one ending.
    if (i < end && bytes[i] == '\r') {
      ++i;
      if (i < end && bytes[i] == '\n') ++i;
    } else if (i < end && bytes[i] == '\n') {
      ++i;
    }
    lines.push_back(line);
  }
  return lines;
}

const std::vector<std::uint8_t>& PageImage() {
  static const std::vector<std::uint8_t> image = [] {
    std::string source = "title: Help fuzz\n---\n";
    for (int i = 1; i <= 60; ++i) source += "Line " + std::to_string(i) + " of the page under the help\n";
    return BuildDocument(source, "help.txt").image;
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return -1;
  const std::uint8_t rows = kRowChoices[data[0] % std::size(kRowChoices)];
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::size_t most = rows - 4u;
  const std::vector<std::string> lines = HelpScreenLines(file, most);
  const std::vector<std::string> want = ReadHelp(file, most);
  FUZZ_CHECK(lines.size() == want.size(), "%zu lines read, the format gives %zu", lines.size(), want.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    FUZZ_CHECK(lines[i] == want[i], "line %zu differs from the format's reading", i + 1);
    const std::size_t colon = lines[i].find(':');
    FUZZ_CHECK(HelpLabelLength(lines[i]) == (colon == std::string::npos ? 0 : colon + 1), "label of line %zu", i + 1);
  }

  const std::vector<std::uint8_t>& bytes = PageImage();
  const std::optional<DocumentImage> image = ViewImageBytes(bytes.data(), bytes.size());
  FuzzPc pc({.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = rows});
  pc.files.files["/HELP.DOC"] = file;
  Viewer viewer(pc.machine(), *image);
  viewer.StartServices();
  viewer.Start();
  FUZZ_CHECK(viewer.run().helpFound, "HELP.DOC was not found");
  FUZZ_CHECK(pc.pc.Rows() == rows, "%u rows, not %u", pc.pc.Rows(), rows);

  const TextMemory page = CopyTextMemory(pc.pc);
  const std::span<const std::uint8_t> cells = pc.pc.Cells();
  bool looked = false;
  pc.keys.beforeRead = [&] {
    looked = true;
    const auto change = ChangeOutside(pc.pc, page, CopyTextMemory(pc.pc), 0, ScreenBytes(pc.pc));
    FUZZ_CHECK(!change, "the help wrote byte %zu, outside the screen", change->offset);
    // What the lines and the footer leave in each cell, written in their order:
    // a long line runs on into the next row, the next line overwrites it.
    std::vector<int> expected(cells.size(), -1);
    const auto put = [&](std::size_t cell, std::uint8_t ch, std::uint8_t attr) {
      if (2 * cell + 1 >= cells.size()) return;
      expected[2 * cell] = ch;
      expected[2 * cell + 1] = attr;
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
      const std::string& line = want[i];
      const std::size_t label = line.find(':') == std::string::npos ? 0 : line.find(':') + 1;
      const std::size_t first = (kFirstRow - 1 + i) * 80 + (kFirstColumn - 1);
      for (std::size_t k = 0; k < line.size(); ++k)
        put(first + k, static_cast<std::uint8_t>(line[k]), k < label ? kLabelAttr : kTextAttr);
    }
    const std::string_view footer = " Press any key ";
    for (std::size_t k = 0; k < footer.size(); ++k)
      put((rows - 1u) * 80u + (80 - footer.size()) / 2 + k, static_cast<std::uint8_t>(footer[k]), kLabelAttr);
    for (std::size_t at = 0; at < cells.size(); ++at)
      FUZZ_CHECK(expected[at] < 0 || cells[at] == expected[at], "row %zu, column %zu: %s %02X, not %02X",
                 at / 160 + 1, at % 160 / 2 + 1, at % 2 ? "attribute" : "character", cells[at], expected[at]);
  };
  pc.keys.Type(" ");
  viewer.menus().help.ShowHelp();
  FUZZ_CHECK(looked, "the help did not wait for a key");
  const auto change = ChangeOutside(pc.pc, page, CopyTextMemory(pc.pc), 0, 0);
  FUZZ_CHECK(!change, "after the help, byte %zu differs from the page before", change->offset);
  return 0;
}
