#include "docstore/crc32.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

// One way of computing the sum; empty when this processor cannot run it.
struct CrcForm {
  const char* name;
  std::function<std::optional<std::uint32_t>(const std::uint8_t*, std::size_t)> sum;
};

const CrcForm kForms[] = {
    {"Fastest", [](const std::uint8_t* b, std::size_t n) { return std::optional(Crc32(b, n)); }},
    {"Tables", [](const std::uint8_t* b, std::size_t n) { return std::optional(Crc32ByTables(b, n)); }},
    {"Folding", Crc32ByFolding},
};

// The definition, one bit at a time: reflected polynomial EDB88320, register
// starting at FFFFFFFF, the final register inverted.
std::uint32_t BitwiseCrc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    c ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return ~c;
}

std::vector<std::uint8_t> Repeated(std::string_view text, std::size_t times) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < times; ++i) bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// The bytes 0 to 255 in order, four times, then a tail.
std::vector<std::uint8_t> EveryByteFourTimesThen(std::string_view tail) {
  std::vector<std::uint8_t> bytes;
  for (int round = 0; round < 4; ++round)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

class Crc32Forms : public ::testing::TestWithParam<CrcForm> {
 protected:
  // The form's sum, or the test skipped when the processor lacks the form.
  std::optional<std::uint32_t> Sum(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t size) {
    return GetParam().sum(bytes.data() + from, size);
  }
  void SetUp() override {
    const std::uint8_t probe = 0;
    if (!GetParam().sum(&probe, 1)) GTEST_SKIP() << "this processor has no carry-less multiply";
  }
};

// The catalogue's check value of CRC-32/ISO-HDLC, the well-known pangram's
// sum, and sums as zlib's crc32 gives them for inputs long enough to be
// folded (64 bytes and more), with an end that is not a whole lane.
TEST_P(Crc32Forms, GiveTheStandardValues) {
  struct Known {
    std::vector<std::uint8_t> bytes;
    std::uint32_t crc;
  };
  const Known known[] = {
      {{}, 0x00000000u},
      {Repeated("123456789", 1), 0xCBF43926u},
      {Repeated("The quick brown fox jumps over the lazy dog", 1), 0x414FA339u},
      {Repeated("123456789", 8), 0x8811A440u},
      {std::vector<std::uint8_t>(64, 0), 0x758D6336u},
      {EveryByteFourTimesThen("xyz"), 0x1C505903u},
  };
  for (const Known& k : known) EXPECT_EQ(Sum(k.bytes, 0, k.bytes.size()), k.crc) << k.bytes.size() << " bytes";
}

// Every length up to a few lanes past the folding's least, and random
// longer ones, at every alignment of a 16-byte lane.
TEST_P(Crc32Forms, AgreeWithTheDefinitionAtAnyLengthAndAlignment) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(70000);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (int i = 0; i < 20; ++i) lengths.push_back(300 + random() % (bytes.size() - 400));
  for (std::size_t size : lengths)
    for (std::size_t from = 0; from < 16; ++from)
      ASSERT_EQ(Sum(bytes, from, size), BitwiseCrc32(bytes.data() + from, size)) << size << " bytes from " << from;
}

INSTANTIATE_TEST_SUITE_P(Forms, Crc32Forms, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<CrcForm>& info) { return std::string(info.param.name); });

}  // namespace
