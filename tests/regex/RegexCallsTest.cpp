// Conditionals, subroutine calls and recursion: what each form matches,
// classic recursive patterns on long subjects, the bound on call nesting,
// and every error with its position.

#include <gtest/gtest.h>

#include <string>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {
namespace {

TEST(RegexCalls, Conditionals) {
  const MatchCase cases[] = {
      {"(a)?(?(1)b|c)", "", "ab c xb", "1:ab|4:c"},
      {"(?(1)a|b)", "", "ab", "2:b"},
      {"(?<q>\")?\\w+(?(<q>)\")", "", "\"ab\" cd", "1:\"ab\"|6:cd"},
      {"(?'q'<)?x(?('q')>)", "", "<x> x", "1:<x>|5:x"},
      {"(?(?=\\d)\\d\\d|[a-z])", "", "1a 23", "2:a|4:23"},
      {"(?(?!a)b|ac)", "", "acb", "1:ac|3:b"},
      {"(?(?<=x)y|z)", "", "xyzy", "2:y|3:z"},
      {"(?(?!)a|b)", "", "ab", "2:b"},
      {"(?(1)a)", "", "b", "1:|2:"},
      {"^(?:(a)|b)(?(1)A|B)$", "", "aA", "1:aA"},
      {"^(?:(a)|b)(?(1)A|B)$", "", "bB", "1:bB"},
      {"^(?:(a)|b)(?(1)A|B)$", "", "bA", ""},
      // A group that matched the empty text took part.
      {"(a*)(?(1)x|y)", "", "aax y", "1:aax"},
      {"(?i)(?(?=A)a|b)", "", "Ab", "1:A|2:b"},
      {"(?(DEFINE)(?<d>\\d+))(?&d)-(?&d)", "", "x12-345", "2:12-345"},
      {"(?(define)x)y", "", "xy", "2:y"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

TEST(RegexCalls, CallsAndRecursion) {
  const MatchCase cases[] = {
      {"(a|b)(?1)", "", "ab ba aa", "1:ab|4:ba|7:aa"},
      {"(?1)(a|b)", "", "ba", "1:ba"},
      {"(a(?1)?b)", "", "aabb ab", "1:aabb|6:ab"},
      {"(?<p>\\((?:[^()]|(?&p))*\\))", "", "x(a(b)c)y()", "2:(a(b)c)|10:()"},
      {"(?P<p>a)(?P>p)", "", "aa", "1:aa"},
      {"(a)\\g<1>\\g'1'", "", "aaa", "1:aaa"},
      {"(?<n>a)\\g<n>\\g'n'", "", "aaa", "1:aaa"},
      {"(a)(b)(?-2)(?-1)", "", "abab", "1:abab"},
      {"(?+1)(?+2)(a)(b)", "", "abab", "1:abab"},
      {"(a)\\g<-1>\\g<+1>(b)", "", "aabb", "1:aabb"},
      {"x(?0)?y", "", "xxyy", "1:xxyy"},
      {"a(?R)?b", "", "aaabbb", "1:aaabbb"},
      {"^(\\d+|\\((?1)([+*])(?1)\\))$", "", "((1+2)*3)", "1:((1+2)*3)"},
      // Inside a call the conditions see the call stack.
      {"(a(?(R1)b|c))(?1)", "", "acab", "1:acab"},
      {"(a(?(R)b|c))(?1)", "", "acab", "1:acab"},
      {"(?<x>a(?(R&x)b|c))(?&x)", "", "acab", "1:acab"},
      {"(?(R)a|b)", "", "ab", "2:b"},
      // A call runs its group's body at the call's place, with the group's
      // own options.
      {"((?i)a)(?1)", "", "aA", "1:aA"},
      // Calls inside atomic groups and look-arounds, and both inside calls.
      {"(?>(a+))(?1)b", "", "aaab", ""},
      {"(a+)(?>(?1))b", "", "aaab", "1:aaab"},
      {"(a+)(?=(?1)b)a", "", "aab", "1:aa"},
      {"((?>a+)b)(?1)", "", "aabab", "1:aabab"},
      {"(a)(?!(?1)b)a", "", "aab aac", "5:aa"},
      // Backtracking into a call: the called group gives back.
      {"(a+)(?1)a", "", "aaaa", "1:aaaa"},
      {"(\\w+)\\s(?1)x", "", "ab cdx", "1:ab cdx"},
      // Backtracking goes back into a finished recursion of the whole
      // pattern as into any call.
      {"\\S(?R)?\\D", "", "xxxx ", "1:xxxx"},
      {"\\S(?R)?\\D", "", "xxxxx ", "1:xxxxx "},
      // A number that a branch reset gives to several groups calls the one
      // it was first given to, by number, relative number or name;
      // back-references read whichever took part.
      {"(?|(a)|(b))(?1)", "", "ab aa ba bb", "4:aa|7:ba"},
      {"(?|(a)|(b))\\g<1>", "", "ab aa ba bb", "4:aa|7:ba"},
      {"(?|(a)|(b))(?-1)", "", "ab aa ba bb", "4:aa|7:ba"},
      {"(?|(?<n>a)|(?<n>b))(?&n)", "", "ab aa ba bb", "4:aa|7:ba"},
      {"(?1)(?|(a)|(b))", "", "ba ab", "4:ab"},
      {"(?|(?|(a)|(b))|(c))(?1)", "", "ca cb", "1:ca"},
      {"(?|(a)(x)|(b)(y))(?2)", "", "byx byy axx", "1:byx|9:axx"},
      {"(?|(a)|(b))(?+1)(c)", "", "acc bcc", "1:acc|5:bcc"},
      {"(?|(a(?1)?c)|(b))", "", "aacc abc", "1:aacc|7:b"},
      {"(?|(a)|(?i)(b))(?1)", "", "Ba bA", "1:Ba"},
      {"(?|(a)|(b))\\1", "", "ab bb aa", "4:bb|7:aa"},
      {"(?|(a)|(b))\\g{-1}", "", "ab bb aa", "4:bb|7:aa"},
      {"(?|(?<n>a)|(?<n>b))\\k<n>", "", "ab bb", "4:bb"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

// What a call captures is dropped on return: the groups keep what the
// caller captured.
TEST(RegexCalls, CallsDropTheirCaptures) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16("(a|b)(?1)\\1"));
  ASSERT_TRUE(regExp.Exec(u"xaba"));
  EXPECT_EQ(U8(regExp.Groups().GetItems(0).GetStrings()), "aba");
  EXPECT_EQ(U8(regExp.Groups().GetItems(1).GetStrings()), "a");

  // Also for a group inside the called one, whatever is captured later.
  regExp.SetExpression(U16("(?:((a)b))?\?(?1)(c)"));
  ASSERT_TRUE(regExp.Exec(u"abc"));
  EXPECT_FALSE(regExp.Groups().GetItems(2).GetSuccess());
  EXPECT_EQ(U8(regExp.Groups().GetItems(3).GetStrings()), "c");

  regExp.SetExpression(U16("(?:(?1)|x)(a)?"));
  ASSERT_TRUE(regExp.Exec(u"a"));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetLength(), 1);
  EXPECT_FALSE(regExp.Groups().GetItems(1).GetSuccess());
}

std::u16string Nested(int depth) {
  return std::u16string(depth, u'(') + u"x" + std::u16string(depth, u')');
}

TEST(RegexCalls, DeepRecursionOnLongSubjects) {
  TQuilRegExp balanced;
  balanced.SetExpression(U16("\\((?:[^()]|(?R))*\\)"));
  const std::u16string subject = u"a" + Nested(5000) + u"b";
  ASSERT_TRUE(balanced.Exec(subject));
  EXPECT_EQ(balanced.Groups().GetItems(0).GetIndex(), 2);
  EXPECT_EQ(balanced.Groups().GetItems(0).GetLength(), 10001);
  // One parenthesis short: the outermost "(" finds no partner, the next
  // one matches.
  ASSERT_TRUE(balanced.Exec(Nested(5000).substr(0, 10000)));
  EXPECT_EQ(balanced.Groups().GetItems(0).GetIndex(), 2);

  TQuilRegExp palindrome;
  palindrome.SetExpression(U16("^((.)(?:(?1)|.?)\\2)$"));
  std::u16string half;
  for (int i = 0; i < 2000; ++i) half += static_cast<char16_t>(u'a' + i % 26);
  const std::u16string even = half + std::u16string(half.rbegin(), half.rend());
  const std::u16string odd = half + u"z" + std::u16string(half.rbegin(), half.rend());
  EXPECT_TRUE(palindrome.Exec(even));
  EXPECT_TRUE(palindrome.Exec(odd));
  EXPECT_FALSE(palindrome.Exec(even + u"a"));
}

std::string RuntimeError(std::string_view pattern, const std::u16string& subject) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16(pattern));
  try {
    regExp.Exec(subject);
  } catch (const EQuilRegExpRuntime& error) {
    return error.what();
  }
  return "";
}

// Calls that nest without taking text end with an error once the nesting
// passes the bound; the object stays usable.
TEST(RegexCalls, NestingOfCallsIsBounded) {
  const std::string tooDeep = "サブルーチン呼び出しの入れ子が 50000 段を超えました";
  EXPECT_EQ(RuntimeError("(?R)", u"abc"), tooDeep);
  EXPECT_EQ(RuntimeError("(a|b?(?1))", u"c"), tooDeep);
  EXPECT_EQ(RuntimeError("x|(?R)y", u"zzz"), tooDeep);
  // Nesting that takes text stays below the bound however long the
  // subject.
  EXPECT_EQ(RuntimeError("a(?R)?b", std::u16string(20000, u'a') + std::u16string(20000, u'b')), "");
}

TEST(RegexCalls, CompileErrorsCarryKindAndPosition) {
  const ErrorCase cases[] = {
      {"(?(1)a|b|c)", TREErrorKind::UnmatchedSmallPar, 8},
      {"(?(1)a", TREErrorKind::UnmatchedSmallPar, 5},
      {"(?(?=x)a|b|c)", TREErrorKind::ContainsTooManyBranches, 10},
      {"(?(DEFINE)a|b)", TREErrorKind::ContainsTooManyBranches, 11},
      {"(?(x)a)", TREErrorKind::ConditionNotRecognized, 3},
      {"(?(1x)a)", TREErrorKind::ConditionNotRecognized, 4},
      {"(?(Rx)a)", TREErrorKind::ConditionNotRecognized, 4},
      {"(?(?:a)b)", TREErrorKind::InvalideCondition, 4},
      {"(?(<1a>)x)", TREErrorKind::InvalidCharInGroupName, 4},
      {"(a|(?1))", TREErrorKind::NeverEndingRecursion, 7},
      {"(?<x>(?&x)|a)", TREErrorKind::NeverEndingRecursion, 12},
      {"((?1))", TREErrorKind::NeverEndingRecursion, 5},
      {"(?x)(a| (?1))", TREErrorKind::NeverEndingRecursion, 12},
      {"(a)(?2)", TREErrorKind::InvalidGroupNumber, 6},
      {"(?&y)(?<x>a)", TREErrorKind::InvalidGroupName, 4},
      {"(?<x>a)(?<x>b)\\g<x>", TREErrorKind::CannotCallMultipleDefineGroupName, 18},
      {"(?P>x)(?<x>a)(?<x>b)", TREErrorKind::CannotCallMultipleDefineGroupName, 5},
      {"(?n)(a)(?1)", TREErrorKind::UseNamedGroup, 9},
      {"(?n)(?<a>x)\\g<-1>", TREErrorKind::UseNamedGroup, 16},
      {"(?1", TREErrorKind::UnmatchedSmallPar, 2},
      {"(?&x", TREErrorKind::NoEndOfGroup, 3},
      {"\\g<1", TREErrorKind::NotTerminated, 3},
      {"(?<=(?1))(a+)", TREErrorKind::BehindMatchNotVariableLength, 7},
  };
  ExpectCompileErrors(std::begin(cases), std::end(cases));
}

// A relative call that lands before the first group is a run-time error,
// raised while compiling.
TEST(RegexCalls, RelativeCallBeforeTheFirstGroup) {
  for (const char* pattern : {"(?-1)(a)", "(a)(?-2)", "(a)\\g<-3>", "(?+0)"}) {
    SCOPED_TRACE(pattern);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(pattern));
    try {
      regExp.Compile();
      ADD_FAILURE() << "compiled";
    } catch (const EQuilRegExpRuntime& error) {
      EXPECT_EQ(error.Kind(), TREErrorKind::RangeOverGroupNumber);
    }
  }
}

// (*ACCEPT) in a called group ends just the call: matching goes on after
// it, and nothing inside the call is tried again.
TEST(RegexCalls, AcceptInACalledGroupEndsTheCall) {
  const MatchCase cases[] = {
      {"(?(DEFINE)(?<A>a(*ACCEPT)b))x(?&A)c", "", "xac xabc", "1:xac"},
      {"(?(DEFINE)(?<A>a+(*ACCEPT)b))x(?&A)a", "", "xaaa", ""},
      {"(?(DEFINE)(?<A>(a)(*ACCEPT)b))x(?&A)(?(2)y|z)", "", "xaz xay", "1:xaz"},
      {"(?(DEFINE)(?<A>a(?=b(*ACCEPT)c)))x(?&A)b", "", "xab", "1:xab"},
      {"(?(DEFINE)(?<A>a(?>b(*ACCEPT)c)))x(?&A)d", "", "xabd", "1:xabd"},
      {"(?(DEFINE)(?<A>a(?&B)c)(?<B>b(*ACCEPT)z))x(?&A)d", "", "xabcd", "1:xabcd"},
      {"(a|(*ACCEPT)b)(?1)(?1)c", "", "aac ac", "1:aac|4:|5:ac|7:"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Pcre2AllMatches(c.pattern, c.subject), c.matches);
  }
  // PCRE2 fails a call of a group whose (*ACCEPT) stands in a look-ahead;
  // here the call ends at the (*ACCEPT) as anywhere else.
  const MatchCase inLookAhead[] = {{"(?=(a(*ACCEPT)z))(?1)b", "", "ab", "1:ab"}};
  ExpectMatches(std::begin(inLookAhead), std::end(inLookAhead));
}

// (*COMMIT), (*PRUNE), (*SKIP) and (*THEN) reached in a called group and
// backtracked onto make just the call fail; backtracking goes on before it.
TEST(RegexCalls, VerbsInACalledGroupAreConfinedToTheCall) {
  const MatchCase cases[] = {
      {"(?(DEFINE)(?<A>a(*COMMIT)b))(?&A)|ac", "", "ac ab", "1:ac|4:ab"},
      {"(?(DEFINE)(?<A>a(*PRUNE)b))x(?:(?&A)|a)c", "", "xac", "1:xac"},
      {"(?(DEFINE)(?<A>a+(*SKIP)b))(?&A)|a", "", "aac", "1:a|2:a"},
      {"(?(DEFINE)(?<A>a(*THEN)b))x(?:(?&A)|ac)", "", "xac", "1:xac"},
      {"(?(DEFINE)(?<A>(?:a(*THEN)b|ac)))x(?&A)", "", "xac", "1:xac"},
      {"(a(*COMMIT)b|c)(?1)", "", "cab cac", "1:cab"},
      {"(?:a(?1)?(*THEN)x|ay)(b)", "", "aybx", "1:ayb"},
      {"\\D(?R)?|(?=1(*COMMIT)2)", "", "-1b", "1:-"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Pcre2AllMatches(c.pattern, c.subject), c.matches);
  }
  // Where PCRE2 10.42 differs: an unpaired (*SKIP:name) is passed over in a
  // call too (PCRE2 fails the call: "1:_|2:x"), and a verb in a nested
  // recursion that has returned still makes that recursion fail when
  // backtracked onto (PCRE2 goes on past it: "1:xaaaaaa").
  const MatchCase pcre2Differs[] = {
      {"(*SKIP:m)(?<=\\S)\\d+|\\S(?R)?a*", "", "_x", "1:_x"},
      {"(?(DEFINE)(?<G>\\w(?&G)?\\S(*COMMIT)))x(?&G)\\z", "", "xaaaaaa", ""},
  };
  ExpectMatches(std::begin(pcre2Differs), std::end(pcre2Differs));
}

// A callout as a condition: the handler's answer picks the branch, and
// without a handler the no branch is taken.
TEST(RegexCalls, CalloutAsCondition) {
  EXPECT_EQ(AllMatches("(?(?C1)a|b)", "ab"), "2:b");
  TQuilRegExp regExp;
  regExp.SetExpression(u"(?(?C1)a|b)");
  regExp.SetOnCallout([](TQuilRegExp&, const TCalloutData& data, bool& isMatch, int&) {
    isMatch = data.CurrentPosition == 1;
  });
  ASSERT_TRUE(regExp.Exec(u"ab"));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetIndex(), 1);
  EXPECT_EQ(U8(regExp.Groups().GetItems(0).GetStrings()), "a");
  ASSERT_TRUE(regExp.ExecNext());
  EXPECT_EQ(U8(regExp.Groups().GetItems(0).GetStrings()), "b");
}

}  // namespace
}  // namespace gleanory::test
