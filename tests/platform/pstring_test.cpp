// Length-prefixed strings: what does not fit is cut, and an empty view
// (which may carry no pointer at all) is a plain empty text.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/pstring.h"

namespace {

TEST(PString, AssignAndAppendKeepWhatFits) {
  PString<5> s;
  s.Assign("abcdefg");
  EXPECT_EQ(s.str(), "abcde");
  s.Assign("ab");
  s.Append("cdefg");
  EXPECT_EQ(s.str(), "abcde");
  s.Append('x');
  EXPECT_EQ(s.str(), "abcde");
}

TEST(PString, AnEmptyViewWithoutAPointerIsEmptyText) {
  PString<5> s;
  s.Assign("abc");
  s.Append(std::string_view());  // data() is null
  EXPECT_EQ(s.str(), "abc");
  s.Assign(std::string_view());
  EXPECT_TRUE(s.empty());
}

}  // namespace
