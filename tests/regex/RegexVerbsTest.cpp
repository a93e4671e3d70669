// Backtracking-control verbs and callouts: what a search finds with each
// verb, the marks it reports, and the callout handler with the record it
// receives for explicit and automatic callouts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {
namespace {

TEST(RegexVerbs, WhatTheSearchFinds) {
  const MatchCase cases[] = {
      // (*COMMIT): no attempt after the one that reached it.
      {"a(*COMMIT)b", "", "acab", ""},
      {"(*COMMIT)abc", "", "xabc", ""},
      {"a(*COMMIT)b|c", "", "abc", "1:ab|3:c"},
      // (*SKIP): the next attempt starts where it was reached.
      {"a(*SKIP)b|c", "", "abc", "1:ab|3:c"},
      {"a+(*SKIP)b", "", "aaac", ""},
      {"a+(*SKIP)b", "", "aaaxab", "5:ab"},
      {"ab(*SKIP)x|b.", "", "abc", ""},
      // A skip to the end of the text still tries there.
      {"a(*SKIP)x|y?", "", "a", "2:"},
      // (*PRUNE): the attempt fails, the next starts one character on.
      {"a+(*PRUNE)b", "", "aaac", ""},
      {"ab(*PRUNE)x|b.", "", "abc", "2:bc"},
      {"a(*PRUNE)b|ac", "", "ac", ""},
      // (*THEN): the next branch of the innermost alternation; outside one
      // it acts as (*PRUNE).
      {"a(*THEN)b|ac", "", "ac", "1:ac"},
      {"a+(*THEN)b", "", "aaac", ""},
      {"(?:a(*THEN)b|a)c", "", "ac", "1:ac"},
      {"a(?:b|c(*THEN)d)|ace", "", "ace", "1:ace"},
      {"(?:a(?:b(*THEN)c))|abd", "", "abd", "1:abd"},
      {"x(?:a(*THEN)b|a(*THEN)c)|xad", "", "xad", "1:xad"},
      {"(?:a(*THEN)b|ac)+", "", "acacab", "1:acacab"},
      {"(?:(?=b)(*THEN)a)?", "", "b", "2:"},
      {"a?(*THEN)\\b|b", "", "aB", "3:"},
      {"((*THEN)\\S)?+_?+", "", "", ""},
      // (*FAIL) and (*F).
      {"a(*FAIL)|b", "", "ab", "2:b"},
      {"a(*F)|b", "", "ab", "2:b"},
      // (*ACCEPT) ends the match (atomic groups around it included), or
      // just the look-around around it; a look-behind's body then counts as
      // ending where it must.
      {"a(*ACCEPT)b", "", "ac", "1:a"},
      {"(?:a(*ACCEPT)|b)+c", "", "bbad", "1:bba"},
      {"(?>a(*ACCEPT)b)c", "", "ac", "1:a"},
      {"(?=(?>a(*ACCEPT)b))a.", "", "ac", "1:ac"},
      {"(?=a(*ACCEPT)b)a", "", "ac", "1:a"},
      {"(?!a(*ACCEPT)b).", "", "ab", "2:b"},
      {"(?<=a(*ACCEPT)b)c", "", "axc", "3:c"},
      // Verbs inside a look-around or atomic group that has succeeded no
      // longer act; inside a negative one they make it hold.
      {"(?>a(*PRUNE))b|ac", "", "ac", "1:ac"},
      {"(?=a(*COMMIT))ab|ac", "", "ac", "1:ac"},
      {"(?!a(*COMMIT)b)ac", "", "ac", "1:ac"},
      {"(?=a(*PRUNE)b)a|.", "", "ac", "2:c"},
      {"(x|(?=(*COMMIT)(*FAIL))\\b)?", "", "", ""},
      // (*SKIP:name) skips to the latest (*MARK:name) before it, and does
      // nothing without one; a (*MARK) reached after it is not looked at.
      {"aa(*MARK:m)b(*SKIP:m)x|.", "", "aabc", "3:b|4:c"},
      {"a(*SKIP:n)b|.", "", "ac", "1:a|2:c"},
      // Unpaired inside nested repetitions: passed over at once, every time.
      {"(?:(?:\\w+\\w+|\n*ア+?){1,}(*SKIP:n)){0,2}[ぁ-ん]", "", "kkkkkkkkkkſc", ""},
      {"(?:(?:\\w+|\n*ア+?){1,}(*SKIP:n)){0,2}[ぁ-ん]", "", "kkkkkkkkkkſあ", "1:kkkkkkkkkkſあ"},
      {"a(*SKIP:m)(*MARK:m)x|.", "", "ab", "1:a|2:b"},
      {"a(*sKiP)b|c", "", "abc", "1:ab|3:c"},
      // A (*MARK) in a finished look-around or atomic group is not looked
      // for.
      {"(?=a(*MARK:m))a(*SKIP:m)x|.", "", "ab", "1:a|2:b"},
      {"(?>a(*MARK:m))b(*SKIP:m)x|.", "", "abc", "1:a|2:b|3:c"},
      {"a(*MARK:m)b(*SKIP:m)x|.", "", "abc", "2:b|3:c"},
      // Inside a negative look-around, a (*SKIP:name) whose mark lies
      // outside it still skips; with the mark inside, the look-around holds.
      {"a(*MARK:m)(?!b(*SKIP:m)x)|.", "", "abc", "2:b|3:c"},
      {"a(?!(*MARK:m)b(*SKIP:m)x)|.", "", "abc", "1:a|2:b|3:c"},
      {"(?!(*SKIP:m)x|a)", "", "a", "2:"},
      {"\\A(?!(?!(*SKIP:m)x|\\w))", "", "a", "1:"},
      // An unpaired (*SKIP:name) leaves the ones reached before it working
      // (PCRE2 10.42 retries the attempt without any of them: "1:a|2:c").
      {"a(*MARK:m)(*SKIP:m)(*SKIP:n)b|.", "", "ac", "2:c"},
      // A callout without a handler never matches.
      {"(?C1)", "", "abc", ""},
      {"a(?C)b|c", "", "abc", "3:c"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

TEST(RegexVerbs, CapturesClosedByAccept) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"(a(b(*ACCEPT)c)d)");
  ASSERT_TRUE(regExp.Exec(u"xabz"));
  EXPECT_EQ(U8(regExp.Groups().GetItems(0).GetStrings()), "ab");
  EXPECT_EQ(U8(regExp.Groups().GetItems(1).GetStrings()), "ab");
  EXPECT_EQ(U8(regExp.Groups().GetItems(2).GetStrings()), "b");

  regExp.SetExpression(u"(?=(a(*ACCEPT)x))(.)");
  ASSERT_TRUE(regExp.Exec(u"ab"));
  EXPECT_EQ(U8(regExp.Groups().GetItems(1).GetStrings()), "a");
  EXPECT_EQ(U8(regExp.Groups().GetItems(2).GetStrings()), "a");

  // A number that a branch reset gives to groups in different places: the
  // groups around the (*ACCEPT) are those of its own alternative.
  regExp.SetExpression(u"(?|(a)(x)|((b(*ACCEPT))c))");
  ASSERT_TRUE(regExp.Exec(u"b"));
  EXPECT_EQ(U8(regExp.Groups().GetItems(1).GetStrings()), "b");
  EXPECT_EQ(U8(regExp.Groups().GetItems(2).GetStrings()), "b");
  EXPECT_TRUE(regExp.Groups().GetItems(1).GetSuccess());
}

TEST(RegexVerbs, Marks) {
  struct Case {
    const char* pattern;
    const char* subject;
    bool found;
    const char* mark;   // GetRegMark
    const char* error;  // GetRegError
  };
  const Case cases[] = {
      {"(*MARK:A)x|(*MARK:B)y", "y", true, "B", ""},
      {"(*:A)a(*:B)b|c", "c", true, "", ""},
      {"(*:A)a(*:B)b|c", "ac", true, "", "B"},
      {"a(*PRUNE:P)b|c", "ab", true, "P", ""},
      {"a(*THEN:T)b|ac", "ac", true, "", ""},
      {"\\S?(*THEN:t)\\ba?|a+", "aBB", true, "", ""},
      {"a(*COMMIT:C)b", "ab", true, "C", ""},
      {"a(*SKIP:S)b", "ab", true, "", ""},
      {"X(*MARK:A)Y|X(*MARK:B)Z", "XY", true, "A", ""},
      {"X(*MARK:A)Y|X(*MARK:B)Z", "XP", false, "B", "B"},
      {"(?=(*:L)a)a(*:M)", "a", true, "M", ""},
      {"(*:名前)x", "x", true, "名前", ""},
      {"(*:)x", "x", true, "", ""},
      {"x", "x", true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    EXPECT_EQ(regExp.Exec(U16(c.subject)), c.found);
    EXPECT_EQ(U8(regExp.GetRegMark()), c.mark);
    EXPECT_EQ(U8(regExp.GetRegError()), c.error);
  }
}

// "number,current,start,pattern position,next item length" for each call.
std::string Describe(const TCalloutData& data) {
  return std::to_string(data.CalloutNumber) + "," + std::to_string(data.CurrentPosition) + "," +
         std::to_string(data.StartMatch) + "," + std::to_string(data.PatternPosition) + "," +
         std::to_string(data.NextItemLength);
}

TEST(RegexCallouts, TheRecordOfExplicitAndAutomaticCallouts) {
  struct Case {
    const char* pattern;
    bool automatic;
    const char* subject;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"a(?C7)b", false, "xab", {"7,3,2,7,1"}},
      {"(?C)a", false, "a", {"0,1,1,5,1"}},
      {"(?C255)", false, "", {"255,1,1,8,1"}},
      {"ab+c", true, "abbc", {"255,1,1,1,1", "255,2,1,2,2", "255,4,1,4,1"}},
      {"(ab)", true, "ab", {"255,1,1,1,1", "255,1,1,2,2"}},
      {"[xy]{2}", true, "xy", {"255,1,1,1,7"}},
      {"(?=a)\\w", true, "a", {"255,1,1,1,3", "255,1,1,4,1", "255,1,1,6,2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    regExp.SetOptions(7, c.automatic);
    std::vector<std::string> calls;
    regExp.SetOnCallout([&](TQuilRegExp&, const TCalloutData& data, bool& isMatch, int&) {
      EXPECT_EQ(data.Version, 1);
      calls.push_back(Describe(data));
      isMatch = true;
    });
    regExp.Exec(U16(c.subject));
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(RegexCallouts, TheHandlerDecidesWhetherAndHowMuchACalloutMatches) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"a(?C1)c");
  regExp.SetOnCallout([](TQuilRegExp&, const TCalloutData&, bool& isMatch, int& length) {
    isMatch = true;
    length = 1;
  });
  ASSERT_TRUE(regExp.Exec(u"abc"));
  EXPECT_EQ(U8(regExp.Groups().GetItems(0).GetStrings()), "abc");

  // Matches only at the third character; a length past the text's end is
  // refused.
  regExp.SetExpression(u"(?C2).");
  regExp.SetOnCallout([](TQuilRegExp&, const TCalloutData& data, bool& isMatch, int& length) {
    isMatch = data.CurrentPosition == 3 || data.CurrentPosition == 1;
    length = data.CurrentPosition == 1 ? 10 : 0;
  });
  ASSERT_TRUE(regExp.Exec(u"abc"));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetIndex(), 3);

  // The handler may read the groups captured so far.
  regExp.SetExpression(u"(\\w)(?C3)\\w");
  regExp.SetOnCallout([](TQuilRegExp& sender, const TCalloutData&, bool& isMatch, int&) {
    isMatch = sender.Groups().GetItems(1).GetStrings() == u"b";
  });
  ASSERT_TRUE(regExp.Exec(u"abc"));
  EXPECT_EQ(U8(regExp.Groups().GetItems(0).GetStrings()), "bc");
}

}  // namespace
}  // namespace gleanory::test
