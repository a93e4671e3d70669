/*
 * Tests two text helpers. StripTags removes markup tags from page text: it drops each run from a
 * '<' to the next '>', keeps a '<' or '>' that has no partner, and leaves entities as they are.
 * SplitText cuts text at a delimiter, appends only the non-empty pieces to the caller's list, and
 * keeps double-byte characters whole.
 */
#include "site/Markup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gleanory {
namespace {

using ::testing::ElementsAre;

TEST(MarkupTest, StripTags) {
  const std::string yaku = "\x96\xF1";  // "約"
  const std::string ken = "\x8C\x8F";   // "件"
  struct Case {
    std::string text, expected;
  };
  // "<<b>>" gives ">" because the tag runs from the first '<' to the first '>', which leaves the
  // last '>' behind. In "x<b>y<" the trailing '<' never closes, so it stays.
  const Case cases[] = {
      {"", ""},
      {"no tags here", "no tags here"},
      {yaku + "<!-- -->1,234<!-- -->" + ken, yaku + "1,234" + ken},
      {"a < b", "a < b"},
      {"a > b", "a > b"},
      {"<<b>>", ">"},
      {"<p class=\"x\">one</p>\r\n<br>two", "one\r\ntwo"},
      {"<a\nhref=x>link</a>", "link"},  // a tag may span line breaks
      {"&amp;<b>&lt;</b>", "&amp;&lt;"},
      {"x<b>y<", "xy<"},
      {"\x83\x5C<i>\x83\x62</i>", "\x83\x5C\x83\x62"},  // double-byte text around tags
  };
  // Streaming c.text makes a failure show which case broke.
  for (const Case& c : cases) EXPECT_EQ(StripTags(c.text), c.expected) << c.text;
}

// Empty pieces from leading, trailing or repeated delimiters are dropped, so "," and ",,," both
// give nothing.
TEST(MarkupTest, SplitTextGivesNonEmptyPieces) {
  struct Case {
    std::string text, delimiter;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"-1", ",", {"-1"}},
      {"3,17,250,", ",", {"3", "17", "250"}},
      {"", ",", {}},
      {",", ",", {}},
      {",,,", ",", {}},
      {"a,,b", ",", {"a", "b"}},
      {",a,", ",", {"a"}},
      {"a<br>b<br>", "<br>", {"a", "b"}},
      {"a,b", "", {"a,b"}},                    // an empty delimiter is never found
      {"\x83\x5C/x/", "\\", {"\x83\x5C/x/"}},  // not inside "ソ"
      {"/dir/list/123/", "/", {"dir", "list", "123"}},
  };
  // A fresh list for each case, because SplitText adds to whatever the list already holds.
  for (const Case& c : cases) {
    std::vector<std::string> list;
    SplitText(c.text, c.delimiter, list);
    EXPECT_EQ(list, c.expected) << c.text;
  }
}

// SplitText never clears the list: three calls build one list, and an empty text adds nothing.
TEST(MarkupTest, SplitTextAppends) {
  std::vector<std::string> list;
  SplitText("1,2,", ",", list);
  SplitText("3", ",", list);
  SplitText("", ",", list);
  EXPECT_THAT(list, ElementsAre("1", "2", "3"));
}

}  // namespace
}  // namespace gleanory
