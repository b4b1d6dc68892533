/*
 * Checks the contents of the phrase table and the mapping from byte codes to its entries.
 */
#include "docstore/phrase_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PhraseTable, EntriesAreShortPrintableAndDistinct) {
  const PhraseTable& table = ThePhraseTable();
  std::set<std::string> seen;
  for (const Phrase& p : table) {
    ASSERT_LE(p.length, kPhraseCapacity);
    EXPECT_GE(p.length, 2) << "a phrase shorter than 2 saves nothing";
    for (char c : p.view()) {
      // Where char is signed, a byte from 0x80 up is negative and fails here.
      EXPECT_GE(c, 0x20);
      EXPECT_LE(c, 0x7D) << "no control code, phrase code or the usual page-break mark";
    }
    EXPECT_TRUE(seen.insert(std::string(p.view())).second) << "twice: " << p.view();
  }
}

// The index is the code less 0x7F, so 0xFE gives 127; codes outside that range give an empty
// phrase.
TEST(PhraseTable, CodesMapToEntries) {
  EXPECT_EQ(&PhraseOf(0x7F), &ThePhraseTable()[0]);
  EXPECT_EQ(&PhraseOf(0xFE), &ThePhraseTable()[127]);
  EXPECT_EQ(PhraseOf(0x7E).length, 0);
  EXPECT_EQ(PhraseOf(0xFF).length, 0);
  EXPECT_EQ(PhraseOf(0x00).length, 0);
}

}  // namespace
