// Searches whose work would grow exponentially with the subject: the memo
// of tried restarts ends them where the position alone decides a restart's
// outcome, and a bound on the backtracks of one attempt ends the rest with
// an error instead of running for hours.

#include <gtest/gtest.h>

#include <string>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"
#include "regex/REErrors.h"

namespace gleanory::test {
namespace {

// An optional part around nested repetitions: the memo covers the inside of
// "?", so the search ends with the right answer. Without it each attempt on
// 40 letters would try about 2^40 ways, far past the bound.
TEST(RegexRunaway, MemoEndsNestedRepetitionsInsideAnOptionalPart) {
  const std::string letters(40, 'a');
  EXPECT_EQ(AllMatches("(?:(a+)*)?b+", letters), "");
  EXPECT_EQ(AllMatches("(?:(a+)*)?b+", letters + "b"), "1:" + letters + "b");
  EXPECT_EQ(AllMatches("(?:(a+)*)?c", "aa|c"), "4:c");
}

// With back-references the memo is off; these raise the bound's error, and
// the object is left as after a failed search.
TEST(RegexRunaway, BoundEndsSearchesTheMemoCannotStop) {
  const struct {
    const char* pattern;
    int option;  // SetOptions index, or -1
  } cases[] = {
      {"(?:(\\P{L}*)?\\1?(?:a*\\S)\\1?)*^", -1},
      {"(a+)+x\\1", 5},  // ignore width
      {"(a+)+x\\1", 6},  // ignore kana
  };
  const std::string expected = REFormatMessage(sBacktrackLimitExceeded, "", 10'000'000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    if (c.option >= 0) regExp.SetOptions(c.option, true);
    EXPECT_TRUE(regExp.Exec(U16("axa")));  // a match that must not outlive the error
    try {
      regExp.Exec(U16(std::string(40, 'a')));
      ADD_FAILURE() << "the search ended without the bound's error";
    } catch (const EQuilRegExpRuntime& error) {
      EXPECT_EQ(error.what(), expected);
    }
    EXPECT_FALSE(regExp.Groups().GetItems(0).GetSuccess());
    EXPECT_FALSE(regExp.ExecNext());
  }
}

// Exponential in the subject and without the memo's help, but below the
// bound: the search runs to its answer.
TEST(RegexRunaway, HeavySearchBelowTheBoundSucceeds) {
  const std::string letters(18, 'a');
  EXPECT_EQ(AllMatches("(a+)+\\1?b", letters + "c"), "");
  EXPECT_EQ(AllMatches("(a+)+\\1?b", letters + "c" + letters + "b"), "20:" + letters + "b");
}

}  // namespace
}  // namespace gleanory::test
