// Lazy runs: a lazy repetition of one single-character item followed by
// something whose first characters can be listed takes the characters up
// to the next place where that can begin in one step. Which patterns get
// the run, and that every search still finds what PCRE2 finds.

#include <gtest/gtest.h>

#include <string>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"
#include "regex/REOptimizer.h"
#include "regex/REProgram.h"

namespace gleanory::test {
namespace {

void SetOptionIndexes(TQuilRegExp& regExp, std::string_view options) {
  for (char index : options) regExp.SetOptions(index - '0', true);
}

int LazyRuns(const char* pattern, const char* options) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16(pattern));
  SetOptionIndexes(regExp, options);
  return RELazyRunCount(*regExp.GetProgram());
}

struct LazyCase {
  const char* pattern;
  const char* options;
  const char* subject;
  const char* matches;
  int runs;    // lazy repetitions that run as lazy runs
  bool pcre2;  // PCRE2 gives the same meaning to pattern and options
};

TEST(RegexLazyRun, FindsWhatTheLoopFinds) {
  const LazyCase cases[] = {
      // Two headings on one line, each as short as possible; one split by a
      // line break is not matched, and with single-line it is.
      {"<h3 class=(.*?)</a></h3>", "", "<h3 class=a>x</a></h3><h3 class=b></a></h3>",
       "1:<h3 class=a>x</a></h3>|23:<h3 class=b></a></h3>", 1, true},
      {"<h3 class=(.*?)</a></h3>", "", "<h3 class=a\n</a></h3>", "", 1, true},
      {"<h3 class=(.*?)</a></h3>", "3", "<h3 class=a\n</a></h3>", "1:<h3 class=a\n</a></h3>", 1,
       true},
      // The other line breaks stop "." too.
      {"a.*?b", "", "a\rb a\u2028b axb", "9:axb", 1, false},
      {"a.*?b", "3", "a\rb", "1:a\rb", 1, false},
      // An empty run, and a closing literal that only partly follows.
      {"x(.*?)y", "", "xy x<y xyy", "1:xy|4:x<y|8:xy", 1, true},
      {"<(.*?)</a>", "", "<b></b></a>", "1:<b></b></a>", 1, true},
      {"a.+?b", "", "ab\nabb", "4:abb", 1, true},
      // A surrogate pair inside the run and as the closing character.
      {"「(.*?)」", "", "「😀日本」「」", "1:「😀日本」|7:「」", 1, true},
      {"a.*?😀", "", "ab😀😀", "1:ab😀", 1, true},
      {"a[^x]*?😀", "", "a😃😀x😀", "1:a😃😀", 1, true},
      // A case-insensitive closing literal, and width and kana folding.
      {"<td>(.*?)</TD>", "0", "<td>1</td><TD>2</Td>", "1:<td>1</td>|11:<TD>2</Td>", 1, true},
      {"x.*?ガ", "5", "xaｶﾞb", "1:xaｶﾞ", 1, false},
      {"x.*?か", "6", "xaカb", "1:xaカ", 1, false},
      // A lazy run of a class, of a negated class and of a property.
      {"[a-z]*?\\d", "", "ab1 c2", "1:ab1|5:c2", 1, true},
      {"\"[^\"]*?\"", "", "\"a\" \"\" \"b", "1:\"a\"|5:\"\"", 1, true},
      {"\\p{Han}+?の", "", "日本語の本の", "1:日本語の|5:本の", 1, false},
      // Counted runs: the least count first, then at most the greatest.
      {"a.{2,}?c", "", "acc\naccc", "5:accc", 1, true},
      {"a.{0,2}?c", "", "axxxc axxc", "7:axxc", 1, true},
      {"a(?:.)*?c", "", "abcc", "1:abc", 1, true},
      // The rest of the pattern fails after the run: the run grows.
      {"<(.*?)>x", "", "<a>b>x", "1:<a>b>x", 1, true},
      {"(.*?)a|b", "", "xxb", "3:b", 1, true},
      // Alternatives after the run, and a run before a look-ahead.
      {"=(.*?)(?:;|,)", "", "=a,b;", "1:=a,", 1, true},
      {"=(.*?)(?=;)", "", "=ab;", "1:=ab", 1, true},
      // No list of what follows: the loop runs as before.
      {"a.*?$", "", "ab\nac", "4:ac", 0, true},
      {"(a.*?)\\1", "", "aXaX", "1:aXaX", 0, true},
      {"a(?:bc)*?d", "", "abcbcd", "1:abcbcd", 0, true},
  };
  for (const LazyCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.options + " on " + c.subject);
    EXPECT_EQ(AllMatches(c.pattern, c.subject, c.options), c.matches);
    EXPECT_EQ(LazyRuns(c.pattern, c.options), c.runs);
    if (c.pcre2) {
      EXPECT_EQ(Pcre2AllMatches(c.pattern, c.subject, c.options), c.matches);
    }
  }
}

// The match within a search range that ends at, inside or just past the
// closing literal, with the captured run.
TEST(RegexLazyRun, StopsAtTheSearchRangeEnd) {
  const struct {
    int start;
    int length;
    const char* found;  // "index:match/run", or "" for no match
  } cases[] = {
      {1, 9, "1:<a>b</a>/b"},
      {1, 8, "1:<a>b</a>/b"},
      {1, 7, ""},
      {1, 10, "1:<a>b</a>/b"},
      {4, 6, ""},
  };
  TQuilRegExp regExp;
  regExp.SetExpression(U16("<a>(.*?)</a>"));
  regExp.SetInputString(U16("<a>b</a>x"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.length));
    std::string found;
    if (regExp.ExecPos(c.start, c.length)) {
      found = std::to_string(regExp.Groups().GetItems(0).GetIndex()) + ":" +
              U8(regExp.Groups().GetItems(0).GetStrings()) + "/" +
              U8(regExp.Groups().GetItems(1).GetStrings());
    }
    EXPECT_EQ(found, c.found);
  }
}

// A run longer than the most repetitions a lazy loop allows stops there,
// as the loop does.
TEST(RegexLazyRun, StopsAtTheRepetitionLimit) {
  const std::string longRun(32767, 'x');
  EXPECT_EQ(AllMatches("a.*?b", "a" + longRun + "b"), "1:a" + longRun + "b");
  EXPECT_EQ(AllMatches("a.*?b", "a" + longRun + "xb"), "");
}

}  // namespace
}  // namespace gleanory::test
