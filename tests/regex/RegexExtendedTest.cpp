// Named groups, back-references, look-around, atomic groups, inline
// options, comments, quoting, "\b" "\B" "\G" "\K" and branch reset: what
// each matches, the name interface, and every error with its position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {
namespace {

// One row of a match table: options goes to AllMatches as given and is empty by default, and
// expected lists each match as its 1-based position, a colon and its text, joined by "|", so
// (a|b)\1 on abbaab is 2:bb|4:aa and "" means none.
struct SyntaxCase {
  const char* pattern;
  const char* subject;
  const char* expected;  // every match as AllMatches lists it
  const char* options = "";
};

void ExpectSyntaxMatches(const std::vector<SyntaxCase>& cases) {
  for (const SyntaxCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
    EXPECT_EQ(AllMatches(c.pattern, c.subject, c.options), c.expected);
  }
}

// The groups of the first match: each group's text, "-" for one that did
// not take part, joined by "|"; "none" without a match.
std::string FirstMatchGroups(std::string_view pattern, std::string_view subject) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16(pattern));
  if (!regExp.Exec(U16(subject))) return "none";
  std::string result;
  // GetGroupCount leaves out group 0, the whole match, so the loop runs up to it inclusive:
  // (?|(a)|(b)(c))(d) on bcd gives four parts.
  for (int g = 0; g <= regExp.GetGroupCount(); ++g) {
    TGroup& group = regExp.Groups().GetItems(g);
    if (g > 0) result += "|";
    result += group.GetSuccess() ? U8(group.GetStrings()) : "-";
  }
  return result;
}

// In (.)(.)\g-2 the count runs back from the last group opened, so it refers to group 1 and abab
// gives aba. A reference to a group that opens after it, as in (.)\g{x}(?<x>.), has not taken part
// when tried and never matches.
TEST(RegexExtended, BackReferences) {
  ExpectSyntaxMatches({
      {"(a|b)\\1", "abbaab", "2:bb|4:aa"},
      {"(?<x>.)\\k<x>", "xyyz", "2:yy"},
      {"(?'x'.)\\k'x'", "xyyz", "2:yy"},
      {"(?P<x>.)\\k{x}(?P=x)", "abbbc", "2:bbb"},
      {"(.)\\g1", "xyyz", "2:yy"},
      {"(.)\\g{1}", "xyyz", "2:yy"},
      {"(.)\\k1", "xyyz", "2:yy"},
      {"(.)\\g{-1}", "xyyz", "2:yy"},
      {"(.)(.)\\g-2", "abab", "1:aba"},
      {"(.)\\g{x}(?<x>.)", "abab", ""},
      {"(a+)b\\1", "aaabaa", "2:aabaa"},
      {"(ab)\\1+", "ababababx", "1:abababab"},
      {"(a)\\1{2}", "aaaa", "1:aaa"},
      // The reference is tried only once the group has closed.
      {"(c[ab]?\?)\\1", "cbaccb", "4:cc"},
      // A group that has not taken part matches nothing, not the empty text.
      {"(a)?b\\1", "b ab", ""},
      {"(a)\\2(b)", "ab aab", ""},
      // "\11" beyond the groups opened so far plus one is octal (a tab).
      {"(a)\\11", "a\t", "1:a\t"},
      // Compared under the reference's own options.
      {"(a)\\1", "aA", ""},
      {"(a)(?i)\\1", "aA", "1:aA"},
      {"(?i)(a)\\1", "Aa", "1:Aa"},
      {"(ａ)\\1", "ａa", "1:ａa", "5"},
      {"(あ)\\1", "あア", "1:あア", "6"},
  });
}

// The name y is given to groups 1 and 2, and a lookup by name gives the first; z is 3 but took no
// part, since nothing follows x, so IndexOfMatchedName gives -1 where IndexOfName gives 3.
TEST(RegexExtended, NamedGroupsAndTheNameInterface) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16("(?<y>\\d+)-(?<y>x)(?'z'.)?"));
  ASSERT_TRUE(regExp.Exec(u"12-x"));
  EXPECT_EQ(regExp.GetIndexFromGroupName(u"y"), 1);
  EXPECT_EQ(regExp.GetIndexFromGroupName(u"z"), 3);
  EXPECT_EQ(regExp.GetIndexFromGroupName(u"w"), -1);
  EXPECT_EQ(regExp.GetGroupNameFromIndex(2), u"y");
  EXPECT_EQ(regExp.GetGroupNameFromIndex(0), u"");
  EXPECT_EQ(regExp.Groups().EnumIndexOfName(u"y"), (std::vector<int>{1, 2}));
  EXPECT_TRUE(regExp.Groups().IsDuplicateGroupName(u"y"));
  EXPECT_FALSE(regExp.Groups().IsDuplicateGroupName(u"z"));
  EXPECT_EQ(regExp.Groups().IndexOfName(u"z"), 3);
  EXPECT_EQ(regExp.Groups().IndexOfMatchedName(u"z"), -1);
  EXPECT_EQ(regExp.Groups().GetNames(u"y").GetStrings(), u"12");

  // A lookup by name moves on to a group of the same name only when that
  // group is the next alternative.
  regExp.SetExpression(U16("(?<n>a)|(?<n>b)"));
  ASSERT_TRUE(regExp.Exec(u"b"));
  EXPECT_EQ(regExp.Groups().GetNames(u"n").GetStrings(), u"b");
  // The first n is skipped and the second takes b: GetIndexFromGroupName and IndexOfMatchedName
  // both give 2, yet GetNames does not move on to it.
  regExp.SetExpression(U16("(?<n>a)?(?<n>b)"));
  ASSERT_TRUE(regExp.Exec(u"b"));
  EXPECT_FALSE(regExp.Groups().GetNames(u"n").GetSuccess());
  EXPECT_EQ(regExp.Groups().IndexOfMatchedName(u"n"), 2);
  EXPECT_EQ(regExp.GetIndexFromGroupName(u"n"), 2);

  ExpectSyntaxMatches({
      {"(?:(?<n>a)|(?<n>b))\\k<n>", "abba", "2:bb"},
      {"(?<名前>x)\\k<名前>", "axx", "2:xx"},
  });
  // Under named groups only, "(" does not capture and numbers do not refer.
  regExp.SetOptions(2, true);
  regExp.SetExpression(U16("(a)(?<n>b)"));
  ASSERT_TRUE(regExp.Exec(u"ab"));
  EXPECT_EQ(regExp.GetGroupCount(), 1);
  EXPECT_EQ(regExp.Groups().GetItems(1).GetName(), u"n");
}

// Positions count UTF-16 units, so after the surrogate pair the x is at 3. An atomic group keeps
// the first alternative that lets it end: (?>a|ab)c on abc commits to a and fails, while (?>ab|a)c
// succeeds.
TEST(RegexExtended, LookAroundAndAtomicGroups) {
  ExpectSyntaxMatches({
      {"a(?=b)", "abac", "1:a"},
      {"a(?!b)", "abac", "3:a"},
      {"(?<=ab|xyz)c", "abc xyzc yzc", "3:c|8:c"},
      {"(?<!a)b", "ab cb", "5:b"},
      {"(?<=a)b", "ab", "2:b"},
      {"(?<=😀)x", "😀x", "3:x"},
      {"(?<=(?<!c)ab)x", "cabx abx", "8:x"},
      {"(?<=\\bfoo)\\d", "afoo1 foo2", "10:2"},
      {"a(?!)|b", "ab", "2:b"},
      {"(a)b(?<=\\1b)", "ab", "1:ab"},
      {"(a|bc)x(?<=\\1x)", "bcx", "1:bcx"},
      {"(?>a+)a", "aaa", ""},
      {"(?>a|ab)c", "abc", ""},
      {"(?>ab|a)c", "abc", "1:abc"},
      {"(?:(?>a|ab)c)+", "acac", "1:acac"},
      {"a++a", "aaa", ""},
  });
  // Groups set inside a look-ahead, an atomic group or a look-behind keep their text, so group 1
  // holds aaa though the match is one a. At 1 the inside of the negative look-ahead succeeds, so
  // that attempt fails; at 2 its group 1 takes no part and shows as -.
  EXPECT_EQ(FirstMatchGroups("(?=(a+))a", "aaa"), "a|aaa");
  EXPECT_EQ(FirstMatchGroups("(?!(a)b)(.)", "ab"), "b|-|b");
  EXPECT_EQ(FirstMatchGroups("(?>(a+))b", "aab"), "aab|aa");
  EXPECT_EQ(FirstMatchGroups("(?<=(a))b", "ab"), "b|a");
}

// The scope covers the alternatives that follow: a(?i)b|c finds aB and aC but not the lone c at 1.
// The option digits pair with the letters cleared below: 0 i, 1 m, 2 n, 3 s, 4 x, 5 w and 6 k.
TEST(RegexExtended, InlineOptionsHoldToTheEndOfTheEnclosingGroup) {
  ExpectSyntaxMatches({
      {"a(?i)b|c", "c aB aC", "3:aB|6:aC"},
      {"(a(?i)b)c", "aBc aBC", "1:aBc"},
      {"(?i:a)b", "AB Ab", "4:Ab"},
      {"(?-i)a", "Aa", "2:a", "0"},
      // Every letter after "-" is cleared, in both forms; a further "-"
      // changes nothing.
      {"(?-im)^a", "A\na", "", "01"},
      {"(?-im)^a", "b\na", "", "1"},
      {"(?-is)a.", "a\n", "", "3"},
      {"(?-ix)a b", "ab a b", "4:a b", "4"},
      {"(?-iw)ab", "ａｂ", "", "5"},
      {"(?-ik)あ", "ア", "", "6"},
      {"(?-si)a", "A", "", "0"},
      {"(?i-sm)a.", "A\n", "", "3"},
      {"(?-s-m)^.", "\na", "", "13"},
      {"(?-is:.)", "\n", ""},
      {"(?-si:a)", "A", ""},
      {"(?-mi:^a)", "b\nA", "", "01"},
      {"(?-xw:a b)", "ａ ｂ a b", "5:a b", "45"},
      {"(?-kn:(あ)\\1)", "アア ああ", "4:ああ", "26"},
      {"(?-in)(a)\\1", "aa", "1:aa", "2"},
      {"(?s)a.b", "a\nb", "1:a\nb"},
      {"(?x)a b\\ c", "ab c", "1:ab c"},
      {"(?x)a#b", "a#b", "1:a#b"},
      {"(?w)ａｂ", "ab", "1:ab"},
      {"(?k)あ", "ア", "1:ア"},
      {"(?i)a(?-i:b)c", "AbC ABC", "1:AbC"},
  });
  // A (?i) at the top level shows in GetOptions after the match, an option set inside a group does
  // not, and (?n) leaves (a) without a number.
  TQuilRegExp regExp;
  regExp.SetExpression(u"(?i)abc");
  ASSERT_TRUE(regExp.Exec(u"ABC"));
  EXPECT_TRUE(regExp.GetOptions(0));
  TQuilRegExp inGroup;
  inGroup.SetExpression(u"(?:(?m)a)");
  ASSERT_TRUE(inGroup.Exec(u"a"));
  EXPECT_FALSE(inGroup.GetOptions(1));
  TQuilRegExp named;
  named.SetExpression(u"(?n)(a)(?<x>b)");
  ASSERT_TRUE(named.Exec(u"ab"));
  EXPECT_EQ(named.GetGroupCount(), 1);
}

// Quoted text still follows (?i), and (?x) keeps its space; \E without \Q is dropped, and a
// quantifier after \E repeats only the last quoted character, so \Qab\E+ takes abbb.
TEST(RegexExtended, CommentsAndQuoting) {
  ExpectSyntaxMatches({
      {"a(?#comment)b", "ab", "1:ab"},
      {"\\QA.B\\E.", "AxBx A.Bx", "6:A.Bx"},
      {"\\Qa*(", "a*(", "1:a*("},  // no "\E": quoted to the end
      {"a\\Eb", "ab", "1:ab"},
      {"\\Qab\\E+", "abbb", "1:abbb"},
      {"(?i)\\Qa.\\E", "A.", "1:A."},
      {"(?x)\\Qa b\\E", "a b", "1:a b"},
  });
}

// \G holds where the previous match ended or the search began, so on aab it matches at 1 and 2 and
// stops at b, and on ba it never holds. In a repetition the last \K passed sets the start, giving
// 4:b on abab.
TEST(RegexExtended, PositionAssertions) {
  ExpectSyntaxMatches({
      {"\\bfoo\\b", "food foo", "6:foo"},
      {"\\Boo\\B", "foo food", "6:oo"},
      {"\\b日本\\b", "日本 語", "1:日本"},
      {"\\Ga", "aab", "1:a|2:a"},
      {"\\Ga", "ba", ""},
      {"foo\\Kbar", "foobar", "4:bar"},
      // Backtracking past "\K" restores the earlier start.
      {"a\\Kx|ab", "ab", "1:ab"},
      {"(?:a\\Kb)+", "abab", "4:b"},
  });
}

// The group after (?| takes the next number after its longest alternative, so (d) is 3, and on ad
// number 2 takes no part. A name names the shared number, so \k<n> on bb refers to group 1 as set
// by (b).
TEST(RegexExtended, BranchResetSharesNumbersAcrossAlternatives) {
  EXPECT_EQ(FirstMatchGroups("(?|(a)|(b)(c))(d)", "bcd"), "bcd|b|c|d");
  EXPECT_EQ(FirstMatchGroups("(?|(a)|(b)(c))(d)", "ad"), "ad|a|-|d");
  EXPECT_EQ(FirstMatchGroups("(?|(?<n>a)|(b))\\k<n>", "bb"), "bb|b");
  // A name that a later group shares leads there when the branch reset
  // group did not take part.
  TQuilRegExp regExp;
  regExp.SetExpression(u"(?|(?<n>a)|(?<n>b))|(?<n>c)");
  ASSERT_TRUE(regExp.Exec(u"c"));
  EXPECT_EQ(U8(regExp.Groups().GetNames(u"n").GetStrings()), "c");
}

// 900 groups nested in each other, alternating (?= and (?>, surround one a; the single match at 2
// shows that depth compiles and runs.
TEST(RegexExtended, DeepLookAroundAndLongSubjectsNeedNoCallStack) {
  std::string nested;
  for (int i = 0; i < 900; ++i) nested += i % 2 == 0 ? "(?=" : "(?>";
  nested += "a";
  nested += std::string(900, ')');
  EXPECT_EQ(AllMatches(nested + "ab", "xab"), "2:ab");
  // Every position of a long subject opens and closes a look-behind.
  const std::string subject(30000, 'a');
  // The first a has nothing behind it, so the repetition starts at 2 and runs to the end.
  EXPECT_EQ(AllMatches("(?:(?<=a)a)+$", subject), "2:" + subject.substr(1));
}

// Positions are 0-based offsets in the pattern: (?z) reports 2, the z, and an unclosed group
// reports its last character, as (?=a does at 3. \2 before (b) compiles because a second group
// exists by the end, so only \3 fails.
TEST(RegexExtended, CompileErrorsCarryKindAndPosition) {
  const ErrorCase cases[] = {
      {"a(?#x", TREErrorKind::UnmatchedSmallPar, 4},
      {"(?-i", TREErrorKind::OptionNotCompleted, 3},
      {"(?i", TREErrorKind::OptionNotCompleted, 2},
      {"(?z)", TREErrorKind::NotRecognized, 2},
      {"(?i-)", TREErrorKind::NotRecognized, 4},
      {"(?--i)", TREErrorKind::NotRecognized, 3},
      {"(?-i-:a)", TREErrorKind::NotRecognized, 5},
      {"(?<1a>x)", TREErrorKind::InvalidCharInGroupName, 3},
      {"(?<a-b>x)", TREErrorKind::InvalidCharInGroupName, 4},
      {"(?<ab", TREErrorKind::NoEndOfGroup, 4},
      {"(?<>x)", TREErrorKind::GroupNameIsEmpty, 3},
      {"(?Px)", TREErrorKind::GroupNameIsEmpty, 3},
      {"\\k", TREErrorKind::GroupNumberIsEmpty, 1},
      {"\\kx", TREErrorKind::GroupNumberIsEmpty, 2},
      {"\\g{1", TREErrorKind::NotTerminated, 3},
      {"\\g{}", TREErrorKind::GroupNameIsEmpty, 3},
      {"(a)\\2", TREErrorKind::InvalidGroupNumber, 4},
      {"(a)\\2(b)\\3", TREErrorKind::InvalidGroupNumber, 9},
      {"\\k<x>", TREErrorKind::InvalidGroupName, 4},
      {"(?P=x)", TREErrorKind::InvalidGroupName, 5},
      {"(a)\\g{-2}", TREErrorKind::InvalidGroupNumber, 8},
      {"\\g-1", TREErrorKind::InvalidGroupNumber, 3},
      {"\\g0", TREErrorKind::InvalidGroupNumber, 2},
      {"(?n)(?<a>x)\\1", TREErrorKind::UseNamedGroup, 12},
      {"(?<=a+)b", TREErrorKind::BehindMatchNotVariableLength, 6},
      {"(?<=a{2})b", TREErrorKind::BehindMatchNotVariableLength, 8},
      {"(?<=a|b?)c", TREErrorKind::BehindMatchNotVariableLength, 8},
      {"(a+)(?<=\\1)", TREErrorKind::BehindMatchNotVariableLength, 9},
      {"(?=a)*", TREErrorKind::LoopOfMatchAheadNotSpecified, 5},
      {"(?<!a){2}", TREErrorKind::LoopOfMatchAheadNotSpecified, 8},
      {"(?=a", TREErrorKind::UnmatchedSmallPar, 3},
      {"(?|a", TREErrorKind::UnmatchedSmallPar, 3},
      {"(?i:a", TREErrorKind::UnmatchedSmallPar, 4},
      {"(?>a", TREErrorKind::UnmatchedSmallPar, 3},
      {"\\G*", TREErrorKind::LoopOfLengthZeroCannotSpecified, 2},
      {"(?=a\\K)", TREErrorKind::NotRecognized, 5},
      {"a\\K+", TREErrorKind::LoopOfLengthZeroCannotSpecified, 3},
      {"\\g<1>", TREErrorKind::InvalidGroupNumber, 4},
  };
  ExpectCompileErrors(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace gleanory::test
