// Options by index, group numbering and the small accessors of the engine.

#include <gtest/gtest.h>

#include <vector>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"
#include "regex/REGroupData.h"

namespace gleanory::test {
namespace {

// A new engine matches case-sensitively until index 0 is switched on. The same object then matches
// "abc" on the next Exec without a new SetExpression, so an option change takes effect on the next
// search.
TEST(RegexOptions, DefaultsAreCaseSensitive) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"ABC");
  EXPECT_FALSE(regExp.Exec(u"abc"));
  regExp.SetOptions(0, true);
  EXPECT_TRUE(regExp.GetOptions(0));
  EXPECT_TRUE(regExp.Exec(u"abc"));
}

TEST(RegexOptions, IndexesMapToTheirOptions) {
  // Entry i is the single flag that SetOptions index i must set, so index 3 gives roSingleLine and
  // index 7 gives roAutoCallout.
  const TREOption expected[] = {roIgnoreCase, roMultiLine,   roNamedGroupOnly, roSingleLine,
                                roExtended,   roIgnoreWidth, roIgnoreKana,     roAutoCallout};
  for (int index = 0; index < 8; ++index) {
    SCOPED_TRACE(index);
    TQuilRegExp regExp;
    // On a fresh object every index reads false before anything is set.
    for (int other = 0; other < 8; ++other) EXPECT_FALSE(regExp.GetOptions(other));
    regExp.SetOptions(index, true);
    // Setting one index must give a set holding exactly its own flag, with no neighbouring flag
    // added.
    EXPECT_EQ(regExp.GetOptionSet(), TREOptions{expected[index]});
    EXPECT_TRUE(regExp.GetOptions(index));
    // Clearing the same index empties the set again, so set and clear undo each other index by
    // index.
    regExp.SetOptions(index, false);
    EXPECT_EQ(regExp.GetOptionSet(), TREOptions{});
  }
}

// Indexes outside 0 to 7 are not rejected. Each of 8, -1 and 100 sets roIgnoreKana, the flag that
// index 6 then reads back.
TEST(RegexOptions, AnyOtherIndexActsAsIgnoreKana) {
  for (int index : {8, -1, 100}) {
    SCOPED_TRACE(index);
    TQuilRegExp regExp;
    regExp.SetOptions(index, true);
    EXPECT_EQ(regExp.GetOptionSet(), TREOptions{roIgnoreKana});
    EXPECT_TRUE(regExp.GetOptions(6));
  }
}

TEST(RegexOptions, ZenHanAndLegacyAccessors) {
  TQuilRegExp regExp;
  // Index 5 sets the width flag alone, yet GetIgnoreZenHan stays false, so that accessor needs
  // more than this one flag.
  regExp.SetOptions(5, true);
  EXPECT_FALSE(regExp.GetIgnoreZenHan());
  // SetIgnoreZenHan(true) turns on both index 5 and index 6.
  regExp.SetIgnoreZenHan(true);
  EXPECT_TRUE(regExp.GetIgnoreZenHan());
  EXPECT_TRUE(regExp.GetOptions(5));
  EXPECT_TRUE(regExp.GetOptions(6));
  // Clearing it drops both flags, including the width flag set earlier through index 5, so the set
  // ends empty.
  regExp.SetIgnoreZenHan(false);
  EXPECT_EQ(regExp.GetOptionSet(), TREOptions{});

  // With the legacy class flag on, \d does not match U+0663. It does match once the flag is off,
  // with no new SetExpression in between.
  regExp.SetDefineCharClassLegacy(true);
  EXPECT_TRUE(regExp.GetDefineCharClassLegacy());
  regExp.SetExpression(u"\\d");
  EXPECT_FALSE(regExp.Exec(u"\u0663"));  // Arabic-Indic three
  regExp.SetDefineCharClassLegacy(false);
  EXPECT_TRUE(regExp.Exec(u"\u0663"));
}

TEST(RegexOptions, AutomaticCalloutsCallTheHandlerBeforeEachItem) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"ab");
  // Index 7 makes the engine call the handler with callout number 255 at points it inserts itself.
  regExp.SetOptions(7, true);
  EXPECT_TRUE(regExp.GetOptions(7));
  int calls = 0;
  // Setting isMatch lets the search continue. For "ab" on "ab" the handler is reached exactly
  // once.
  regExp.SetOnCallout([&](TQuilRegExp&, const TCalloutData& data, bool& isMatch, int&) {
    EXPECT_EQ(data.CalloutNumber, 255);
    ++calls;
    isMatch = true;
  });
  EXPECT_TRUE(regExp.Exec(u"ab"));
  EXPECT_EQ(calls, 1);
  // Without a handler every automatic callout fails, and so does the search.
  regExp.SetOnCallout(nullptr);
  EXPECT_FALSE(regExp.Exec(u"ab"));
}

TEST(RegexOptions, GroupCounts) {
  // Each row gives a pattern, a string of SetOptions index digits, and the expected capture count.
  struct Case {
    const char* pattern;
    const char* options;
    int groups;
  };
  // Non-capturing (?:...) groups are not counted. Option "2" (roNamedGroupOnly) brings the count
  // of the unnamed groups to 0. A bracketed "(" and an escaped "\(" are not groups, and
  // "((a)|(b))*" counts all 3 of its opening parentheses.
  const Case cases[] = {
      {"(a)(?:b)(c)", "", 2}, {"(a)(?:b)(c)", "2", 0}, {"", "", 0},
      {"((a)|(b))*", "", 3},  {"[(]\\(", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    // Each character is one decimal index, so "2" calls SetOptions(2, true).
    for (const char* o = c.options; *o; ++o) regExp.SetOptions(*o - '0', true);
    // Compile is called without Exec, so the group counts are ready as soon as the pattern is
    // compiled.
    regExp.Compile();
    EXPECT_EQ(regExp.GetGroupCount(), c.groups);
    // Groups() holds one more entry than the count, because entry 0 is the whole match.
    EXPECT_EQ(regExp.Groups().Count(), c.groups + 1);
  }
}

TEST(RegexOptions, GroupTextsAndSubExpressions) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"(a(b  ))(x)?c");
  ASSERT_TRUE(regExp.Exec(u"zab  c"));
  // The sub-expression is the pattern text inside the group's parentheses, and group 1 keeps its
  // nested "(b  )".
  EXPECT_EQ(regExp.Groups().GetItems(1).GetSubExpression(), u"a(b  )");
  EXPECT_EQ(regExp.Groups().GetItems(2).GetSubExpression(), u"b");
  EXPECT_EQ(regExp.Groups().GetItems(1).GetStrings(), u"ab  ");
  // Indexes are 1-based. "ab  " starts at the second code unit of "zab  c", so the index is 2 and
  // the length is 4 (a, b and two spaces).
  EXPECT_EQ(regExp.Groups().GetItems(1).GetIndex(), 2);
  EXPECT_EQ(regExp.Groups().GetItems(1).GetLength(), 4);
  // Group 3, the optional (x), took no part. It reads as failed with index 0, length 0 and empty
  // text, and reading it does not throw.
  TGroup& absent = regExp.Groups().GetItems(3);
  EXPECT_FALSE(absent.GetSuccess());
  EXPECT_EQ(absent.GetIndex(), 0);
  EXPECT_EQ(absent.GetLength(), 0);
  EXPECT_EQ(absent.GetStrings(), u"");
  // An unnamed group has an empty name, and a name that is not in the pattern maps to -1.
  EXPECT_EQ(regExp.GetGroupNameFromIndex(1), u"");
  EXPECT_EQ(regExp.GetIndexFromGroupName(u"a"), -1);
}

TEST(RegexOptions, NameBucketsFollowTheRotatingHash) {
  // h = ((h << 2) | (h >> 30)) ^ c per code unit; the bucket is h % 17.
  EXPECT_EQ(REHashName(u""), 0u);
  // With one code unit, h is that unit's value: 97 for 'a', so the bucket is 97 % 17 = 12.
  EXPECT_EQ(REHashName(u"a"), 97u % 17);
  // For "ab": h = 97, rotating it left by 2 gives 388, and 388 ^ 98 = 486. The bucket is 486 % 17
  // = 10.
  EXPECT_EQ(REHashName(u"ab"), ((97u << 2) ^ 98u) % 17);
  // Past 16 code units the rotation brings the top bits back in.
  EXPECT_EQ(REHashName(u"abcdefghijklmnopq"), 1529147839u % 17);
  // Names outside ASCII hash by their UTF-16 code units, the same way as any other name.
  EXPECT_EQ(REHashName(u"日本語のグループ名"), 1954105937u % 17);
}

TEST(RegexOptions, VersionAndClassFunctions) {
  EXPECT_EQ(TQuilRegExp::GetVersion(), u"2.6.2");
  // RegIsMatch searches anywhere in the subject, so "b+" finds "bb" inside "abbc". Case is ignored
  // only when roIgnoreCase is passed.
  EXPECT_TRUE(RegIsMatch(u"b+", u"abbc", TREOptions{}));
  EXPECT_FALSE(RegIsMatch(u"B", u"abc", TREOptions{}));
  EXPECT_TRUE(RegIsMatch(u"B", u"abc", TREOptions{roIgnoreCase}));

  // The vector is filled with "old" in advance to show that RegMatch replaces its contents instead
  // of appending.
  std::vector<std::u16string> strings{u"old"};
  ASSERT_TRUE(RegMatch(u"(a)(x)?(b+)", u"zabb", strings, TREOptions{}));
  // The whole match comes first, then one entry per group. The unset (x)? gives "", which keeps
  // each group at its own position.
  EXPECT_EQ(strings, (std::vector<std::u16string>{u"abb", u"a", u"", u"bb"}));
  // A failed match leaves the vector empty, not holding the previous result.
  EXPECT_FALSE(TQuilRegExp::RegMatch(u"q", u"abc", strings, TREOptions{}));
  EXPECT_TRUE(strings.empty());
  // A pattern that will not compile throws EQuilRegExpCompile; the call does not return false.
  EXPECT_THROW(RegIsMatch(u"(", u"", TREOptions{}), EQuilRegExpCompile);
}

}  // namespace
}  // namespace gleanory::test
