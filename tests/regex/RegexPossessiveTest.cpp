// Greedy simple repetitions made possessive when nothing that follows can
// begin inside their run: which ones are converted, and that every search
// still finds what PCRE2 finds.

#include <gtest/gtest.h>

#include <string>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"
#include "regex/REOptimizer.h"
#include "regex/REProgram.h"

namespace gleanory::test {
namespace {

int PossessiveRepeats(const char* pattern, const char* options) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16(pattern));
  for (const char* index = options; *index != '\0'; ++index) regExp.SetOptions(*index - '0', true);
  return REPossessiveRepeatCount(*regExp.GetProgram());
}

TEST(RegexPossessive, ConvertsOnlyWhereNothingFollowsIntoTheRun) {
  const struct {
    const char* pattern;
    const char* options;
    const char* subject;
    const char* matches;
    int possessive;  // simple repetitions that run possessively
  } cases[] = {
      {"a+b", "", "aaab", "1:aaab", 1},
      {"a*b", "", "aaab|b", "1:aaab|6:b", 1},
      {"a{2,4}b", "", "aaaaab", "2:aaaab", 1},
      {"[^<]*<", "", "ab<c<", "1:ab<|4:c<", 1},
      {"\\d+\\s", "", "12 3x", "1:12 ", 1},
      {"[a-z]+[0-9]", "", "abc1 x", "1:abc1", 1},
      {"\\p{Han}+[ぁ-ん]", "", "日本語のは", "1:日本語の", 1},
      {"\\p{Han}+の", "", "日本語のは", "1:日本語の", 1},
      {"a*", "", "baaa", "1:|2:aaa|5:", 1},
      {"a+(?:b|c)", "", "aac ab", "1:aac|5:ab", 1},
      {"(ba+)b", "", "baab", "1:baab", 1},
      {"A*b", "0", "aAB", "1:aAB", 1},
      // Every way on is examined, not only the first alternative.
      {"a*(b|a)", "", "aa", "1:aa", 0},
      {"a+(?:b|a)", "", "aaa", "1:aaa", 0},
      // A possessive step keeps the other alternatives of its own state.
      {"(?:a*|b)c", "", "bc", "1:bc", 1},
      // Only the repetition that nothing can follow into is converted.
      {"a*b*a", "", "aa", "1:aa", 1},
      {"a*b*c", "", "aabbc", "1:aabbc", 1},
      // Into an optional part and past it.
      {"[a-z]*\\s?\\(", "", "ab (cd(", "1:ab (|5:cd(", 1},
      {"a*(?:b|cd)?e", "", "aacde", "1:aacde", 1},
      {"a*(?:b|a)?c", "", "aac", "1:aac", 0},
      {"a*(?:b)?a", "", "aba", "1:aba", 0},
      // What follows can begin with a character of the run.
      {"a*a", "", "aaa", "1:aaa", 0},
      {"\\d+\\w", "", "123", "1:123", 0},
      {"\\w+\\p{Han}", "", "ab日本", "1:ab日本", 0},
      {"A*a", "0", "aAa", "1:aAa", 0},
      {"[a-z]*[^0-9]", "", "ab", "1:ab", 0},
      // No conversion before anything but a plain item or the end.
      {"a*$", "", "aa", "1:aa|3:", 0},
      {"a*\\b", "", "aa b", "1:aa|3:|4:|5:", 0},
      {"a*(?=b)", "", "aab", "1:aa|3:", 0},
      {".*x", "", "abxcx", "1:abxcx", 0},
      {"(ba+)b\\1", "", "baabbaa", "1:baabbaa", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
    EXPECT_EQ(PossessiveRepeats(c.pattern, c.options), c.possessive);
    EXPECT_EQ(AllMatches(c.pattern, c.subject, c.options), c.matches);
    EXPECT_EQ(Pcre2AllMatches(c.pattern, c.subject, c.options), c.matches);
  }
}

}  // namespace
}  // namespace gleanory::test
