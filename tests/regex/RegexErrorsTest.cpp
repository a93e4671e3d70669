// Compile and run-time errors: each message with its token and position
// text, exactly as raised.

#include <gtest/gtest.h>

#include <string>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {
namespace {

struct ErrorCase {
  const char* pattern;
  const char* message;
};

TEST(RegexErrors, CompileErrorsCarryTokenAndPosition) {
  const ErrorCase cases[] = {
      {"a(b", " ( がマッチしません; a(b <-- "},
      {"a)", ")... ( がマッチしません; a) <-- "},
      {"a)b", ")... ( がマッチしません; a) <-- b"},
      {"[]a]", "]...不正な文字クラスです; [] <-- a]"},
      {"[z-a]", "文字クラスの範囲指定が違います [z-a...]; [z-a <-- ]"},
      {"[ab", " [ がマッチしません; [ab <-- "},
      {"a{2,1}", "{2,1...最大値より最小値のほうが大きいです; a{2,1 <-- }"},
      {"a{40000}", "{40000...繰り返しの数が大きすぎます; a{40000 <-- }"},
      {"a{1,40000}", "{1,40000...繰り返しの数が大きすぎます; a{1,40000 <-- }"},
      {"a{2 }", "{2 ... { がマッチしません; a{2  <-- }"},
      {"*a", "*...繰り返す対象がありません; * <-- a"},
      {"a**", "*...繰り返す対象がありません; a** <-- "},
      {"a|+", "+...繰り返す対象がありません; a|+ <-- "},
      {"\\b*", "*...長さゼロの繰り返しはできません; \\b* <-- "},
      {"\\A{2}", "{2}...長さゼロの繰り返しはできません; \\A{2} <-- "},
      {"a\\", "\\...正規表現が正しく終了していません; a\\ <-- "},
      {"\\xZ1", "\\xZ...16進数が必要です; \\xZ <-- 1"},
      {"\\x{}", "\\x{}...16進数が必要です; \\x{} <-- "},
      {"\\x{12", "\\x{12... } がありません; \\x{12 <-- "},
      {"\\x{110000}", "\\x{110000}...コードポイントの範囲を超えています; \\x{110000} <-- "},
      {"\\c1", "\\c1...エスケープ文字の書式が間違っています; \\c1 <-- "},
      {"\\c\\a", "\\c\\a...エスケープ文字の書式が間違っています; \\c\\a <-- "},
      {"[:alpha:]", "[:...POSIX文字クラスが使えるのは文字クラスの中だけです; [: <-- alpha:]"},
      {"(?C256)", "(?C256...コールアウト番号は 0 から 255 までです; (?C256 <-- )"},
      {"(?C1", "(?C1... ( がマッチしません; (?C1 <-- "},
      {"(?C1x)", "(?C1x... ( がマッチしません; (?C1x <-- )"},
      {"(*FOO)", "(*FOO)...バックトラック制御記号が正しく終了していません; (*FOO) <-- "},
      {"a(*PRUNE", "(*PRUNE...バックトラック制御記号が正しく終了していません; a(*PRUNE <-- "},
      {"(*MARK)", "(*MARK)...バックトラック制御記号が正しく終了していません; (*MARK) <-- "},
      {"(*ACCEPT:x)b",
       "(*ACCEPT:x)...バックトラック制御記号が正しく終了していません; (*ACCEPT:x) <-- b"},
      {"(*FAIL:x)", "(*FAIL:x)...バックトラック制御記号が正しく終了していません; (*FAIL:x) <-- "},
      {"(*prune)", "(*prune)...バックトラック制御記号が正しく終了していません; (*prune) <-- "},
      {"(*)", "(*)...バックトラック制御記号が正しく終了していません; (*) <-- "},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(CompileError(c.pattern), c.message);
  }
}

TEST(RegexErrors, FailedCompileLeavesTheObjectUsable) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16("(a"));
  EXPECT_THROW(regExp.Exec(u"a"), EQuilRegExpCompile);
  EXPECT_THROW(regExp.ExecNext(), EQuilRegExpRuntime);
  regExp.SetExpression(U16("(a)"));
  ASSERT_TRUE(regExp.Exec(u"xa"));
  EXPECT_EQ(regExp.Groups().GetItems(1).GetIndex(), 2);
  EXPECT_EQ(regExp.GetGroupCount(), 1);
}

TEST(RegexErrors, RuntimeErrors) {
  TQuilRegExp fresh;
  try {
    fresh.ExecNext();
    ADD_FAILURE() << "ExecNext before Exec did not raise";
  } catch (const EQuilRegExpRuntime& error) {
    EXPECT_STREQ(error.what(), "Execメソッドが実行されていません");
  }

  TQuilRegExp regExp;
  regExp.SetExpression(U16("(a)(b)"));
  ASSERT_TRUE(regExp.Exec(u"ab"));
  try {
    regExp.Groups().GetItems(3);
    ADD_FAILURE() << "group 3 did not raise";
  } catch (const EQuilRegExpRuntime& error) {
    EXPECT_STREQ(error.what(), "グループ番号<3>は範囲を越えています");
  }
  EXPECT_THROW(regExp.Groups().GetItems(-1), EQuilRegExpRuntime);
  EXPECT_THROW(regExp.GetGroupNameFromIndex(3), EQuilRegExpRuntime);
  try {
    regExp.Groups().GetNames(u"名前");
    ADD_FAILURE() << "an unknown name did not raise";
  } catch (const EQuilRegExpRuntime& error) {
    EXPECT_STREQ(error.what(), "グループ名<名前>は存在しません");
  }
}

TEST(RegexErrors, ChangingTheOptionsRequiresExecBeforeExecNext) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"a");
  ASSERT_TRUE(regExp.Exec(u"aa"));
  regExp.SetOptions(0, true);
  EXPECT_THROW(regExp.ExecNext(), EQuilRegExpRuntime);
  EXPECT_TRUE(regExp.Exec(u"A"));
}

TEST(RegexErrors, DeepNestingCompilesUpToTheLimitAndIsRejectedBeyond) {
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
  EXPECT_EQ(regExp.GetGroupCount(), 1000);
  EXPECT_EQ(regExp.Groups().GetItems(1000).GetStrings(), u"a");

  const std::string tooDeep = nested(5000, "(?:");
  const std::string message = CompileError(tooDeep);
  EXPECT_EQ(message.rfind("(?:...認識できない正規表現です; ", 0), 0u) << message;
}

}  // namespace
}  // namespace gleanory::test
