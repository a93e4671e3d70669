// Searching: ExecPos and its range, ExecNext after empty and failed
// matches, captures, repetition limits, and subjects and patterns large
// enough to show that nothing recurses per character or per repetition.

#include <gtest/gtest.h>

#include <string>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {
namespace {

// Indexes are 1-based, so an empty match on an empty text reports index 1 and length 0. After that
// match ExecNext finds nothing more.
TEST(RegexSearch, EmptyPatternOnEmptyText) {
  TQuilRegExp regExp;
  ASSERT_TRUE(regExp.Exec(u""));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetIndex(), 1);
  EXPECT_EQ(regExp.Groups().GetItems(0).GetLength(), 0);
  EXPECT_TRUE(regExp.Groups().GetItems(0).GetSuccess());
  EXPECT_FALSE(regExp.ExecNext());
}

TEST(RegexSearch, FailedSearchClearsGroupZeroAndStopsExecNext) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"b");
  // "b" matches at 2 in "ab", and the ExecNext that follows has nothing left to find.
  ASSERT_TRUE(regExp.Exec(u"ab"));
  EXPECT_FALSE(regExp.ExecNext());
  // A failed search resets group 0 to unsuccessful with empty text. A later ExecNext or a failing
  // Exec on new text stays failed.
  EXPECT_FALSE(regExp.Groups().GetItems(0).GetSuccess());
  EXPECT_EQ(regExp.Groups().GetItems(0).GetStrings(), u"");
  EXPECT_FALSE(regExp.ExecNext());
  EXPECT_FALSE(regExp.Exec(u"xyz"));
  EXPECT_FALSE(regExp.Groups().GetItems(0).GetSuccess());
}

TEST(RegexSearch, ExecPosRanges) {
  struct Case {
    const char* pattern;
    const char* subject;
    int start;
    int length;
    int index;  // 0: no match
    int matchLength;
  };
  // Start is 1-based and a length of 0 means the range runs to the text's end. With a nonzero
  // length, the range's own ends act as text start and end for "^", "\A" and "$": "^b" from 2 with
  // length 2 matches at 2, but with length 0 it finds nothing. A length of 5 on "abc" still
  // searches, and start 4 on "abc" allows an empty match just past the end, while start 0 or 9
  // fails.
  const Case cases[] = {
      {"ab", "abcab", 2, 0, 4, 2}, {"ab", "abcab", 1, 0, 1, 2}, {"X", "abcX", 1, 3, 0, 0},
      {"X", "abcX", 1, 4, 4, 1},   {"^b", "abc", 2, 2, 2, 1},   {"^b", "abc", 2, 0, 0, 0},
      {"\\Ab", "abc", 2, 5, 2, 1}, {"c$", "abcd", 1, 3, 3, 1},  {"c$", "abcd", 1, 0, 0, 0},
      {"b", "abc", 0, 0, 0, 0},    {"", "abc", 4, 0, 4, 0},     {"", "abc", 9, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject + " from " + std::to_string(c.start));
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    regExp.SetInputString(U16(c.subject));
    // An expected index of 0 stands for no match, so ExecPos must return false, with index and
    // length 0.
    EXPECT_EQ(regExp.ExecPos(c.start, c.length), c.index > 0);
    EXPECT_EQ(regExp.Groups().GetItems(0).GetIndex(), c.index);
    EXPECT_EQ(regExp.Groups().GetItems(0).GetLength(), c.matchLength);
  }
}

TEST(RegexSearch, ExecPosNeedsInputAndExecNextKeepsTheRange) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"b");
  // ExecPos fails while no input has been set.
  EXPECT_FALSE(regExp.ExecPos(1, 0));
  regExp.SetInputString(u"bbbb");
  // The range (1, 2) covers only the first two "b"s, and ExecNext stays inside it: it finds 2,
  // then stops instead of reaching 3 and 4.
  ASSERT_TRUE(regExp.ExecPos(1, 2));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetIndex(), 1);
  ASSERT_TRUE(regExp.ExecNext());
  EXPECT_EQ(regExp.Groups().GetItems(0).GetIndex(), 2);
  EXPECT_FALSE(regExp.ExecNext());
  // Exec searches the whole text again.
  regExp.SetExpression(u"b+");
  ASSERT_TRUE(regExp.Exec(u"abbb"));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetLength(), 3);
}

TEST(RegexSearch, ExecPosOutsideTheTextLeavesNoEarlierMatch) {
  // On "abb" (length 3), 0 and -3 lie before position 1, and 5 and 9 lie beyond the one-past-end
  // position 4.
  for (int start : {0, -3, 5, 9}) {
    SCOPED_TRACE(start);
    TQuilRegExp regExp;
    regExp.SetExpression(u"b");
    ASSERT_TRUE(regExp.Exec(u"abb"));
    // The failed ExecPos also wipes the match that Exec found at 2, so ExecNext has nothing to
    // continue from.
    EXPECT_FALSE(regExp.ExecPos(start, 0));
    EXPECT_FALSE(regExp.Groups().GetItems(0).GetSuccess());
    EXPECT_EQ(regExp.Groups().GetItems(0).GetStrings(), u"");
    EXPECT_FALSE(regExp.ExecNext());
  }
}

TEST(RegexSearch, StoresItsOwnCopyOfTheInput) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"b(.)");
  {
    std::u16string temporary = u"abcbd";
    ASSERT_TRUE(regExp.Exec(temporary));
    // The caller's string is overwritten and destroyed before the groups are read. Group 1 still
    // gives "c" and then "d", so Exec searches its own copy.
    temporary.assign(100, u'z');
  }
  EXPECT_EQ(regExp.Groups().GetItems(1).GetStrings(), u"c");
  ASSERT_TRUE(regExp.ExecNext());
  EXPECT_EQ(regExp.Groups().GetItems(1).GetStrings(), u"d");
}

TEST(RegexSearch, OnMatchIsCalledForEverySuccessfulSearch) {
  TQuilRegExp regExp;
  int calls = 0;
  // The handler runs once for each successful Exec or ExecNext, and group 0 already reports
  // success when it runs; "aXaXa" gives 3 calls.
  regExp.SetOnMatch([&calls](TQuilRegExp& sender) {
    ++calls;
    EXPECT_TRUE(sender.Groups().GetItems(0).GetSuccess());
  });
  regExp.SetExpression(u"a");
  for (bool found = regExp.Exec(u"aXaXa"); found; found = regExp.ExecNext()) {
  }
  EXPECT_EQ(calls, 3);
}

TEST(RegexSearch, Captures) {
  struct Case {
    const char* pattern;
    const char* subject;
    int group;
    int index;
    const char* text;
  };
  // A group that took no part reports index 0 and "". A repeated group keeps only its last
  // iteration: "(a|b)*" on "ab" gives "b" at 2, and "(x(y)?)+" on "xyx" gives "x" at 3. "テキスト"
  // starts at 4, after the 3 units of "<p>".
  const Case cases[] = {
      {"(a)|b", "b", 1, 0, ""},
      {"(?:(a)|b)+", "ab", 1, 1, "a"},
      {"(a|b)*", "ab", 1, 2, "b"},
      {"(a)*ab", "aab", 1, 1, "a"},
      {"(a*)(a)", "aaa", 1, 1, "aa"},
      {"(a*?)(a)", "aaa", 1, 1, ""},
      {"((a)|(b))+", "ab", 2, 1, "a"},
      {"((a)|(b))+", "ab", 3, 2, "b"},
      {"(x(y)?)+", "xyx", 1, 3, "x"},
      {"(<p>)(.*?)(</p>)", "<p>テキスト</p>", 2, 4, "テキスト"},
      // The last iteration took no text, and the group reports that.
      {"(a*)*", "ab", 1, 2, ""},
      {"(a|)*", "ab", 1, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    ASSERT_TRUE(regExp.Exec(U16(c.subject)));
    TGroup& group = regExp.Groups().GetItems(c.group);
    EXPECT_EQ(group.GetIndex(), c.index);
    EXPECT_EQ(U8(group.GetStrings()), c.text);
  }
}

TEST(RegexSearch, RepetitionLimits) {
  const std::u16string xs(40000, u'x');
  struct Case {
    const char* pattern;
    int length;
  };
  // On 40000 "x", the simple repetitions take the whole text. "x{1,}", "(x)*" and "(x*)" stop
  // after 32767 iterations, and the search still succeeds with that shorter match.
  const Case cases[] = {
      {"x+", 40000},
      {"x*", 40000},
      {".*", 40000},
      {"x{1,}", 32767},
      {"(x)*", 32767},
      // A "*" inside a capturing group is a general loop, bounded like one.
      {"(x*)", 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    ASSERT_TRUE(regExp.Exec(xs));
    EXPECT_EQ(regExp.Groups().GetItems(0).GetLength(), c.length);
  }
}

TEST(RegexSearch, TenMegabyteSubject) {
  std::u16string subject(10 * 1024 * 1024, u'a');
  subject += u"b\n";
  struct Case {
    const char* pattern;
    int index;
    int length;
  };
  // n is 10485760 "a" plus "b" and a line feed, so n = 10485762 and every match but "B\n" has
  // length n - 1 = 10485761, leaving only the line feed out.
  const int n = static_cast<int>(subject.size());
  const Case cases[] = {
      {"a+b", 1, n - 1},
      {".*b", 1, n - 1},
      {"[ab]+$", 1, n - 1},
      {"B\\n", n - 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    // Option 0 is ignore case (see RegexTestSupport.h), which lets "B\n" match "b\n" at n - 1.
    regExp.SetOptions(0, true);
    ASSERT_TRUE(regExp.Exec(subject));
    EXPECT_EQ(regExp.Groups().GetItems(0).GetIndex(), c.index);
    EXPECT_EQ(regExp.Groups().GetItems(0).GetLength(), c.length);
  }
}

TEST(RegexSearch, TenMegabytesOfShortMatches) {
  const std::u16string line = u"<H3 class=q</a></h3>\n";
  std::u16string subject;
  // Each line is 21 units, so 10485760 / 21 = 499321 lines. Ignore case lets "<h3" match "<H3",
  // and each line gives exactly one match.
  const int lines = 10 * 1024 * 1024 / static_cast<int>(line.size());
  for (int i = 0; i < lines; ++i) subject += line;
  TQuilRegExp regExp;
  regExp.SetExpression(u"<h3 class=(.*?)</a></h3>");
  regExp.SetOptions(0, true);
  int count = 0;
  for (bool found = regExp.Exec(subject); found; found = regExp.ExecNext()) ++count;
  EXPECT_EQ(count, lines);
}

TEST(RegexSearch, NestedRepetitionsDoNotExplode) {
  // With 40 "a" and no "b", every pattern must fail. Trying each way to split the "a"s among the
  // nested repetitions would take exponential time, so the test needs the failure to come back
  // quickly.
  const std::u16string subject = std::u16string(40, u'a') + u"c";
  for (const char* pattern :
       {"(a*)*b", "(a|a)*b", "(a+)+b", "(?:a|aa)*b", "((a*)*)*b", "(a*a*)*b"}) {
    SCOPED_TRACE(pattern);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(pattern));
    EXPECT_FALSE(regExp.Exec(subject));
  }
}

TEST(RegexSearch, LongPatterns) {
  // Long sequences and alternations compile without deep recursion.
  std::u16string sequence;
  // The pattern holds 50000 optional "a"s and then "b"; on "aab" the first two take the "a"s and
  // the rest match empty, giving length 3.
  for (int i = 0; i < 50000; ++i) sequence += u"a?";
  TQuilRegExp regExp;
  regExp.SetExpression(sequence + u"b");
  ASSERT_TRUE(regExp.Exec(u"aab"));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetLength(), 3);

  std::u16string alternation = u"x";
  // The branches are "k" followed by 20000 distinct characters counted up from u'一', so no two
  // branches are alike.
  for (int i = 0; i < 20000; ++i)
    alternation += u"|k" + std::u16string(1, static_cast<char16_t>(u'一' + i));
  regExp.SetExpression(alternation);
  // Only the last branch matches, and it starts at 2, after the "z".
  ASSERT_TRUE(regExp.Exec(std::u16string(u"zk") + static_cast<char16_t>(u'一' + 19999)));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetIndex(), 2);
}

}  // namespace
}  // namespace gleanory::test
