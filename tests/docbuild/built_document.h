#pragma once
// A document built from source text in a test, with a decoder over it.

#include <gtest/gtest.h>

#include <string>

#include "docbuild/document_builder.h"
#include "docstore/document_image.h"
#include "docstore/line_decoder.h"

struct BuiltDocument {
  BuildResult result;        // the build
  DocumentImage view;        // its header and chunks
  DocumentHeader header;     // the viewer's in-memory copy
  DecoderState state;        // decoder globals
  std::uint8_t textColour = 7;
  LineDecoder decoder{header, view, state, textColour};

  explicit BuiltDocument(const std::string& source, PhraseParse parse = PhraseParse::kOptimal)
      : result(BuildDocument(source, "test.txt", parse)) {
    EXPECT_TRUE(result.ok()) << result.Messages();
    if (!result.ok()) return;
    view = *ViewImageBytes(result.image.data(), result.image.size());
    header = *view.header;
  }
};
