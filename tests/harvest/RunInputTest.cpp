#include "harvest/RunInput.h"

#include <gtest/gtest.h>

#include "HarvestTestSupport.h"

namespace gleanory {
namespace {

using test::Cp932;

TEST(NormalizeKeywordTest, IdeographicSpacesBecomeBlanksAndTheEndsAreTrimmed) {
  EXPECT_EQ(NormalizeKeyword(Cp932("\u3000 猫\u3000犬 \t\u3000")), Cp932("猫 犬"));
  EXPECT_EQ(NormalizeKeyword(Cp932(" \u3000\u3000 ")), "");
  EXPECT_EQ(NormalizeKeyword(""), "");
  // 0x81 0x40 inside another character is not an ideographic space:
  // "\x81\x81" is one character followed by "@".
  EXPECT_EQ(NormalizeKeyword("\x81\x81\x40"), "\x81\x81\x40");
}

TEST(WithCsvExtensionTest, AppendsCsvUnlessTheNameEndsInIt) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"out", "out.csv"},     {"out.txt", "out.txt.csv"},     {"dir/out.CSV", "dir/out.CSV"},
      {"out.cSv", "out.cSv"}, {"a.csv/out", "a.csv/out.csv"}, {"out.csv.bak", "out.csv.bak.csv"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithCsvExtension(c.path).string(), c.expected) << c.path;
}

}  // namespace
}  // namespace gleanory
