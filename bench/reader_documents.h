#pragma once
// The documents the key benches read, shaped like the ones readers read:
// the shipped manual (phrase-coded, emphasis, 21 sections, opened on its
// menu) and the 16800-line document of bench/real_text_document.h
// (paragraphs, blank lines, repeated rules, some long lines; 56 sections),
// each built once; and a viewer showing one's first page on a modelled VGA
// of 25 or 50 rows, driven through its key loop as a reader presses keys.
// What the benches time is the viewer's own work for a key, into the PC's
// screen; the frame the terminal is sent for it is bench_terminal's.
// Shared by bench_viewer.cpp and bench_search.cpp.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/viewer.h"
#include "bench/real_text_document.h"
#include "docbuild/document_builder.h"
#include "docstore/document_image.h"
#include "tests/support/test_pc.h"

enum class ReaderDocument { kManual = 0, kRealText = 1 };

// The benches cannot go on without the document: a build that fails ends the program.
struct BuiltReaderDocument {
  BuiltReaderDocument(const std::string& source, const char* fileName, const char* word)
      : build(BuildDocument(source, fileName)), name(fileName), findWord(word) {
    if (!build.ok()) {
      std::fprintf(stderr, "%s: %s\n", fileName, build.Messages().c_str());
      std::exit(1);
    }
    image = *ViewImageBytes(build.image.data(), build.image.size());
  }
  BuildResult build;     // the built image
  DocumentImage image;   // the viewer's view of it
  const char* name;      // for the benches' labels
  const char* findWord;  // a word the document has now and then: compare_less.sh finds the same
};

inline std::string ShippedDocumentSource(const char* name) {
  const std::filesystem::path path =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "documents" / name;
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline const BuiltReaderDocument& Built(ReaderDocument which) {
  static const BuiltReaderDocument manual(ShippedDocumentSource("manualview.txt"), "manualview.txt", "printer");
  static const BuiltReaderDocument realText(RealTextDocumentSource(), "realtext.txt", kRealTextFindWord);
  return which == ReaderDocument::kManual ? manual : realText;
}

// A viewer on the first page of a document (range 0) on a screen of range 1 rows.
struct StartedReader {
  explicit StartedReader(const benchmark::State& state)
      : document(Built(static_cast<ReaderDocument>(state.range(0)))),
        pc(PcConfig{.adapter = AdapterModel::VgaColour, .rows = static_cast<std::uint8_t>(state.range(1))}),
        viewer(pc.machine(), document.image) {
    if (document.image.header->menuCount >= 2) pc.keys.Type("c");  // from the menu to the first page
    viewer.StartServices();
    viewer.Start();
  }

  // The key, read and handled as the key loop does.
  void Extended(std::uint8_t scanCode) {
    pc.keys.Extended(scanCode);
    viewer.mainLoop().HandleKey();
  }
  void Type(const char* text) {
    pc.keys.Type(text);
    viewer.mainLoop().HandleKey();
  }

  const ViewState& view() { return viewer.run().view; }
  int rows() { return viewer.run().screenRows; }
  int lineCount() { return viewer.run().lineCount; }

  const BuiltReaderDocument& document;
  TestPc pc;
  Viewer viewer;
};

// Names the case, and tells when the screen did not get the rows asked for.
inline bool Usable(benchmark::State& state, StartedReader& reader) {
  state.SetLabel(std::string(reader.document.name) + ", " + std::to_string(state.range(1)) + " rows");
  if (reader.rows() != state.range(1)) {
    state.SkipWithError("the screen has other rows");
    return false;
  }
  return true;
}

// The documents by index (range 0) and 25 and 50 rows (range 1).
inline void ReaderArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"document", "rows"})->ArgsProduct({{0, 1}, {25, 50}});
}
