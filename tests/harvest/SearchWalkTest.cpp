/*
 * Checks how a search result page is read once its lines are loaded from a local fixture. One line
 * holding the results is picked out, and a stop callback can end that search early. From that line
 * come the reported count, the question entries and each entry's key.
 */
#include "harvest/SearchWalk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HarvestTestSupport.h"
#include "site/Download.h"

namespace gleanory {
namespace {

using test::Cp932;
using test::SiteFixture;

// A stop callback that never asks the search to end.
bool NeverStop() {
  return false;
}

std::string PageLineOf(const std::string& fixture) {
  return FindResultPageLine(LoadLines(SiteFixture(fixture)), NeverStop);
}

TEST(FindResultPageLineTest, TakesTheFirstLineThatClosesAScriptAndOpensOne) {
  const std::string line = PageLineOf("search-two.html");
  EXPECT_EQ(line.rfind("</script><link", 0), 0u);
  EXPECT_NE(line.find(Cp932("猫の質問")), std::string::npos);
  // A file with no line that both closes and opens a script gives an empty string.
  EXPECT_EQ(FindResultPageLine({"<script src=x>", "  </sc> no script tag", "</body>"}, NeverStop),
            "");
}

TEST(FindResultPageLineTest, AStopRequestEndsTheSearch) {
  // A stop request returns an empty string even when a later line would match.
  EXPECT_EQ(FindResultPageLine({"<p>", "</script><script>"}, [] { return true; }), "");
}

TEST(ReadResultCountTest, ReadsEitherCountText) {
  struct Case {
    const char* page;  // UTF-8
    int count;
  };
  // Either count form is read with its commas dropped, so "1,234" gives 1234. A count that is not
  // a number, or no count at all, gives 0.
  const Case cases[] = {
      {"<p class=\"Pagination_pagination__result\">約<!-- -->1,234<!-- -->件</p>", 1234},
      {"<p class=\"Pagination_pagination__result__r1\">987<!-- -->件</p>", 987},
      {"<span>約<!-- -->abc<!-- -->件</span>", 0},
      {"<p>no count here</p>", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadResultCount(Cp932(c.page)), c.count) << c.page;
  EXPECT_EQ(ReadResultCount(PageLineOf("search-alt-count.html")), 1234);
}

TEST(QuestionEntriesTest, ListsTheEntriesInPageOrder) {
  const std::vector<std::string> entries = QuestionEntries(PageLineOf("search-limited.html"));
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries.front().rfind("<h3 class=", 0), 0u);
  EXPECT_NE(entries[0].find("cid:q901;"), std::string::npos);
  // The second entry has no key, yet it is still listed.
  EXPECT_EQ(entries[1].find("cid:"), std::string::npos);
  EXPECT_NE(entries[10].find("cid:q910;"), std::string::npos);
}

TEST(QuestionKeyTest, TakesTheTextBetweenCidAndSemicolon) {
  EXPECT_EQ(QuestionKey("<h3 a=\"x;cid:q12345;pos:1\">t</a></h3>"),
            std::optional<std::string>("q12345"));
  // Upper-case "CID:" is not matched, and of the repeated lower-case marker only "Q77" is
  // returned.
  EXPECT_EQ(QuestionKey("a CID:q1; cid:cid:Q77;"), std::optional<std::string>("Q77"));
  EXPECT_EQ(QuestionKey("no key here;"), std::nullopt);
  // A key with no closing semicolon gives no value.
  EXPECT_EQ(QuestionKey("cid:q1 without end"), std::nullopt);
}

}  // namespace
}  // namespace gleanory
