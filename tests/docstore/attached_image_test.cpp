#include "docstore/attached_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "docstore/line_decoder.h"
#include "tests/docstore/image_fixture.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ProgramWith(const HandImage& image) {
  return std::string("\x7F" "ELF program bytes") + AsText(image.bytes) +
         MakeTrailer(image.bytes.data(), image.bytes.size());
}

TEST(Crc32, MatchesTheStandardCheckValue) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xCBF43926u);
}

TEST(AttachedImage, FoundAndViewable) {
  HandImage image = MakeHandImage({"hello", "world"});
  AttachedImage found = FindAttachedImage(ProgramWith(image));
  ASSERT_EQ(found.status, AttachedStatus::kFound);
  std::optional<DocumentImage> view = found.View();
  ASSERT_TRUE(view.has_value());
  DocumentHeader header = *view->header;
  DecoderState state;
  std::uint8_t colour = 7;
  LineDecoder decoder(header, *view, state, colour);
  EXPECT_EQ(decoder.LineText(2, EmphasisCodes::kKept).str(), "world");
}

// One menu entry beside several sections: no menu, and a valid document
// that the generic viewer takes.
TEST(AttachedImage, OneMenuEntryBesideSeveralSectionsIsFound) {
  HandImage image = MakeHandImage({"title", "first", "second"});
  DocumentHeader& h = image.header();
  h.sectionCount = 2;
  h.sectionStart[1] = 2;
  h.sectionStart[2] = 3;
  h.menuCount = 1;
  h.menuEntry[1].length = 5;
  AttachedImage found = FindAttachedImage(ProgramWith(image));
  EXPECT_EQ(found.status, AttachedStatus::kFound) << (found.problems.empty() ? "" : found.problems[0]);
}

TEST(AttachedImage, NoneWithoutTrailer) {
  EXPECT_EQ(FindAttachedImage("").status, AttachedStatus::kNone);
  EXPECT_EQ(FindAttachedImage("a plain program file with no trailer").status, AttachedStatus::kNone);
  EXPECT_FALSE(AttachedImage{}.View().has_value());
}

TEST(AttachedImage, DamagedAttachments) {
  HandImage image = MakeHandImage({"hello"});
  std::string file = ProgramWith(image);

  std::string cut = file.substr(0, 10) + file.substr(file.size() - kTrailerBytes);  // length claims too much
  AttachedImage shortened = FindAttachedImage(cut);
  EXPECT_EQ(shortened.status, AttachedStatus::kDamaged);
  ASSERT_FALSE(shortened.problems.empty());
  EXPECT_NE(shortened.problems[0].find("holds only"), std::string::npos);

  std::string altered = file;
  altered[40] ^= 1;
  AttachedImage changed = FindAttachedImage(altered);
  EXPECT_EQ(changed.status, AttachedStatus::kDamaged);
  EXPECT_NE(changed.problems.at(0).find("checksum"), std::string::npos);
  EXPECT_FALSE(changed.View().has_value());

  image.header().lineCount = 0;  // consistent checksum, broken document
  AttachedImage invalid = FindAttachedImage(ProgramWith(image));
  EXPECT_EQ(invalid.status, AttachedStatus::kDamaged);
  EXPECT_NE(invalid.problems.at(0).find("no lines"), std::string::npos);
}

// Bytes added after the trailer (a program file changed after the document
// was attached) are told apart from a program that never had a document.
TEST(AttachedImage, BytesAfterTheTrailerSayTheFileWasChanged) {
  HandImage image = MakeHandImage({"hello"});
  for (const std::string& added : {std::string(1, '\n'), std::string("VIEWDOC1"), std::string(5000, 'x')}) {
    AttachedImage found = FindAttachedImage(ProgramWith(image) + added);
    EXPECT_EQ(found.status, AttachedStatus::kChangedAfterAttaching) << added.size() << " bytes added";
    ASSERT_FALSE(found.problems.empty());
    EXPECT_NE(found.problems[0].find(std::to_string(added.size()) + " byte"), std::string::npos) << found.problems[0];
    EXPECT_FALSE(found.View().has_value());
  }
  // The store's own magic inside a program's bytes is no trailer.
  std::string program = std::string("\x7F" "ELF code ") + std::string(kTrailerMagic) + std::string(300, 'c');
  EXPECT_EQ(FindAttachedImage(program).status, AttachedStatus::kNone);
}

TEST(AttachedImage, LoadsFromARealFile) {
  HandImage image = MakeHandImage({"on disk"});
  std::string path = ::testing::TempDir() + "attached_image_test.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << ProgramWith(image);
  }
  AttachedImage loaded = LoadAttachedImage(path);
  EXPECT_EQ(loaded.status, AttachedStatus::kFound);
  EXPECT_EQ(loaded.bytes, image.bytes);
  std::remove(path.c_str());
  AttachedImage missing = LoadAttachedImage(path);
  EXPECT_EQ(missing.status, AttachedStatus::kDamaged);
  EXPECT_NE(missing.problems.at(0).find("cannot be read"), std::string::npos);
}

}  // namespace

namespace {

// A program file on disk gives the verdict its bytes give: the image is read
// from the end of the file, or, when the file does not end in a sound
// trailer, the whole file is looked at.
struct OnDisk {
  const char* name;                                  // the case, for the test's name
  std::function<std::string(const std::string&)> file;  // the file, from a program with an image attached
  AttachedStatus status;
  const char* problem;  // part of the first problem; empty when none is expected
};

class AttachedOnDisk : public ::testing::TestWithParam<OnDisk> {};

TEST_P(AttachedOnDisk, GivesTheVerdictOfItsBytes) {
  HandImage image = MakeHandImage({"on disk", "two"});
  const std::string path = ::testing::TempDir() + "attached_on_disk_" + GetParam().name + ".bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << GetParam().file(ProgramWith(image));
  }
  AttachedImage loaded = LoadAttachedImage(path);
  std::remove(path.c_str());
  EXPECT_EQ(loaded.status, GetParam().status);
  if (*GetParam().problem == '\0') {
    EXPECT_TRUE(loaded.problems.empty());
  } else {
    ASSERT_FALSE(loaded.problems.empty());
    EXPECT_NE(loaded.problems[0].find(GetParam().problem), std::string::npos) << loaded.problems[0];
  }
  EXPECT_EQ(loaded.bytes.empty(), loaded.status != AttachedStatus::kFound);
  if (loaded.status == AttachedStatus::kFound) {
    EXPECT_EQ(loaded.bytes, image.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, AttachedOnDisk,
    ::testing::Values(
        OnDisk{"Found", [](const std::string& f) { return f; }, AttachedStatus::kFound, ""},
        OnDisk{"NoTrailer", [](const std::string&) { return std::string("\x7F" "ELF a program"); },
               AttachedStatus::kNone, ""},
        OnDisk{"Empty", [](const std::string&) { return std::string(); }, AttachedStatus::kNone, ""},
        OnDisk{"BytesAdded", [](const std::string& f) { return f + std::string(700, 'x'); },
               AttachedStatus::kChangedAfterAttaching, "700 bytes follow"},
        OnDisk{"Altered",
               [](const std::string& f) {
                 std::string altered = f;
                 altered[100] ^= 1;
                 return altered;
               },
               AttachedStatus::kDamaged, "checksum"},
        OnDisk{"CutShort", [](const std::string& f) { return f.substr(0, 30) + f.substr(f.size() - kTrailerBytes); },
               AttachedStatus::kDamaged, "holds only"}),
    [](const ::testing::TestParamInfo<OnDisk>& info) { return std::string(info.param.name); });

// Only a regular file is read: a directory's size is no count of its bytes.
TEST(AttachedImage, ADirectoryCannotBeRead) {
  AttachedImage loaded = LoadAttachedImage(::testing::TempDir());
  EXPECT_EQ(loaded.status, AttachedStatus::kDamaged);
  ASSERT_FALSE(loaded.problems.empty());
  EXPECT_NE(loaded.problems[0].find("cannot be read"), std::string::npos) << loaded.problems[0];
}

// A sound checksum over a document that breaks a rule: damaged, from the
// end of the file as from its bytes.
TEST(AttachedImage, InvalidDocumentOnDiskIsDamaged) {
  HandImage image = MakeHandImage({"hello"});
  image.header().lineCount = 0;
  const std::string path = ::testing::TempDir() + "attached_invalid.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << ProgramWith(image);
  }
  AttachedImage loaded = LoadAttachedImage(path);
  std::remove(path.c_str());
  EXPECT_EQ(loaded.status, AttachedStatus::kDamaged);
  ASSERT_FALSE(loaded.problems.empty());
  EXPECT_NE(loaded.problems[0].find("no lines"), std::string::npos);
  EXPECT_TRUE(loaded.bytes.empty());
}

}  // namespace
