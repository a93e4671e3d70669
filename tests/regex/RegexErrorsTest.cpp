// Compile and run-time errors: the kind and position of each, and the texts
// of a few as people read them.

#include <gtest/gtest.h>

#include <string>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {
namespace {

// The positions count from zero within the pattern, as "*a" at 0 and the stray ")" of "a)" at 1
// show; an unclosed group or class is reported at the pattern's last character, as in "a(b" at 2
// and "[ab" at 2.
TEST(RegexErrors, CompileErrorsCarryKindAndPosition) {
  const ErrorCase cases[] = {
      {"a(b", TREErrorKind::UnmatchedSmallPar, 2},
      {"a)", TREErrorKind::UnmatchedSmallPar, 1},
      {"a)b", TREErrorKind::UnmatchedSmallPar, 1},
      {"[]a]", TREErrorKind::InvalidCharactorClass, 1},
      {"[z-a]", TREErrorKind::InvalideBigParRange, 3},
      {"[ab", TREErrorKind::UnmatchedBigPar, 2},
      {"a{2,1}", TREErrorKind::CantDoMaxLessMin, 4},
      {"a{40000}", TREErrorKind::QuantifierIsTooLarge, 6},
      {"a{1,40000}", TREErrorKind::QuantifierIsTooLarge, 8},
      {"a{2 }", TREErrorKind::UnmatchedCurlyBracket, 3},
      {"*a", TREErrorKind::NothingToRepeat, 0},
      {"a**", TREErrorKind::NothingToRepeat, 2},
      {"a|+", TREErrorKind::NothingToRepeat, 2},
      {"\\b*", TREErrorKind::LoopOfLengthZeroCannotSpecified, 2},
      {"\\A{2}", TREErrorKind::LoopOfLengthZeroCannotSpecified, 4},
      {"a\\", TREErrorKind::RegExpNotCompleted, 1},
      {"\\xZ1", TREErrorKind::HexDigitIsRequired, 2},
      {"\\x{}", TREErrorKind::HexDigitIsRequired, 3},
      {"\\x{12", TREErrorKind::MissingRightBraceOnEscx, 4},
      {"\\x{110000}", TREErrorKind::CodePointRangeOver, 9},
      {"\\c1", TREErrorKind::InvalidEscapeCharacterSyntax, 2},
      {"\\c\\a", TREErrorKind::InvalidEscapeCharacterSyntax, 3},
      {"[:alpha:]", TREErrorKind::PosixClassSupportedOnlyClass, 1},
      {"(?C256)", TREErrorKind::RangeOverCalloutNumber, 5},
      {"(?C1", TREErrorKind::UnmatchedSmallPar, 3},
      {"(?C1x)", TREErrorKind::UnmatchedSmallPar, 4},
      {"(*FOO)", TREErrorKind::UnterminatedVerbPattern, 5},
      {"a(*PRUNE", TREErrorKind::UnterminatedVerbPattern, 7},
      {"(*MARK)", TREErrorKind::UnterminatedVerbPattern, 6},
      {"(*ACCEPT:x)b", TREErrorKind::UnterminatedVerbPattern, 10},
      {"(*FAIL:x)", TREErrorKind::UnterminatedVerbPattern, 8},
      {"(*prune)", TREErrorKind::UnterminatedVerbPattern, 7},
      {"(*)", TREErrorKind::UnterminatedVerbPattern, 2},
  };
  ExpectCompileErrors(std::begin(cases), std::end(cases));
}

// Each message gives the complaint, then "; ", then the pattern cut by " <-- " at the place of the
// error, so the text after the marker is what was not yet read, as "x" in the last case.
TEST(RegexErrors, MessagesNameTheTokenAndMarkThePosition) {
  const struct {
    const char* pattern;
    const char* message;
  } cases[] = {
      {"a(b", " ( がマッチしません; a(b <-- "},
      {"a)b", ")... ( がマッチしません; a) <-- b"},
      {"[z-a]", "文字クラスの範囲指定が違います [z-a...]; [z-a <-- ]"},
      {"(a)\\2", "グループ番号<2>はこの位置からは参照できません; (a)\\2 <-- "},
      {"\\p{Foo}x", "{Foo} はプロパティではありません; \\p{Foo} <-- x"},
  };
  // CompileError yields the text of the compile error, compared whole so that the marker's place
  // is checked too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(CompileError(c.pattern), c.message);
  }
  // A run-time error raised by a name lookup after a successful match carries its complaint alone,
  // with no pattern and no marker.
  TQuilRegExp regExp;
  regExp.SetExpression(U16("(a)"));
  ASSERT_TRUE(regExp.Exec(u"a"));
  try {
    regExp.Groups().GetNames(u"名前");
    ADD_FAILURE() << "an unknown name did not raise";
  } catch (const EQuilRegExpRuntime& error) {
    EXPECT_STREQ(error.what(), "グループ名<名前>は存在しません");
  }
}

// A pattern that fails to compile leaves no search to continue, so ExecNext then raises a run-time
// error rather than the compile error again; a new expression makes the same object work.
TEST(RegexErrors, FailedCompileLeavesTheObjectUsable) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16("(a"));
  EXPECT_THROW(regExp.Exec(u"a"), EQuilRegExpCompile);
  EXPECT_THROW(regExp.ExecNext(), EQuilRegExpRuntime);
  regExp.SetExpression(U16("(a)"));
  ASSERT_TRUE(regExp.Exec(u"xa"));
  // Indexes count from one: the group's "a" follows the "x" and sits at 2.
  EXPECT_EQ(regExp.Groups().GetItems(1).GetIndex(), 2);
  EXPECT_EQ(regExp.GetGroupCount(), 1);
}

// ExecNext on an object that has never run Exec raises with its own kind, not a compile error.
TEST(RegexErrors, RuntimeErrors) {
  TQuilRegExp fresh;
  try {
    fresh.ExecNext();
    ADD_FAILURE() << "ExecNext before Exec did not raise";
  } catch (const EQuilRegExpRuntime& error) {
    EXPECT_EQ(error.Kind(), TREErrorKind::ExecFuncNotCall);
  }

  TQuilRegExp regExp;
  regExp.SetExpression(U16("(a)(b)"));
  ASSERT_TRUE(regExp.Exec(u"ab"));
  try {
    // With two groups the valid items are 0, the whole match, through 2, so 3 and -1 are both out
    // of range.
    regExp.Groups().GetItems(3);
    ADD_FAILURE() << "group 3 did not raise";
  } catch (const EQuilRegExpRuntime& error) {
    EXPECT_EQ(error.Kind(), TREErrorKind::RangeOverGroupNumber);
  }
  EXPECT_THROW(regExp.Groups().GetItems(-1), EQuilRegExpRuntime);
  EXPECT_THROW(regExp.GetGroupNameFromIndex(3), EQuilRegExpRuntime);
  try {
    regExp.Groups().GetNames(u"名前");
    ADD_FAILURE() << "an unknown name did not raise";
  } catch (const EQuilRegExpRuntime& error) {
    EXPECT_EQ(error.Kind(), TREErrorKind::MissingGroupName);
  }
}

// After this change "a" finds "A", so the option switched on here folds case; the search started
// by the earlier Exec can no longer be continued and only a new Exec runs.
TEST(RegexErrors, ChangingTheOptionsRequiresExecBeforeExecNext) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"a");
  ASSERT_TRUE(regExp.Exec(u"aa"));
  regExp.SetOptions(0, true);
  EXPECT_THROW(regExp.ExecNext(), EQuilRegExpRuntime);
  EXPECT_TRUE(regExp.Exec(u"A"));
}

TEST(RegexErrors, DeepNestingCompilesUpToTheLimitAndIsRejectedBeyond) {
  // depth copies of open, then "a", then depth closing parentheses: depth 2 with "(" gives
  // "((a))".
  const auto nested = [](int depth, const char* open) {
    std::string pattern;
    for (int i = 0; i < depth; ++i) pattern += open;
    pattern += "a";
    pattern += std::string(depth, ')');
    return pattern;
  };
  TQuilRegExp regExp;
  regExp.SetExpression(U16(nested(1000, "(")));
  ASSERT_TRUE(regExp.Exec(u"xa"));
  // Groups are numbered by their opening parenthesis, so the innermost is 1000 and holds only the
  // "a".
  EXPECT_EQ(regExp.GetGroupCount(), 1000);
  EXPECT_EQ(regExp.Groups().GetItems(1000).GetStrings(), u"a");

  // Five thousand nested non-capturing groups go past the compiler's nesting limit and fail with
  // the NotRecognized kind.
  const std::string tooDeep = nested(5000, "(?:");
  EXPECT_EQ(CompileFailureOf(tooDeep).Kind, TREErrorKind::NotRecognized);
}

}  // namespace
}  // namespace gleanory::test
