// One compiled program shared by searches on several threads at once: each
// thread's object adopts the same program and searches with a state of its
// own, and every thread finds exactly what one thread alone finds. Named
// Threaded* so that the ThreadSanitizer build runs it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {
namespace {

// Every match of program over every subject, each with all its groups and
// the mark, as one text.
std::string Walk(const std::shared_ptr<const TREProgram>& program,
                 const std::vector<std::u16string>& subjects) {
  TQuilRegExp regExp;
  regExp.SetProgram(program);
  std::string out;
  for (const std::u16string& subject : subjects) {
    for (bool found = regExp.Exec(subject); found; found = regExp.ExecNext()) {
      for (int g = 0; g <= regExp.GetGroupCount(); ++g) {
        const TGroup& group = regExp.Groups().GetItems(g);
        out += std::to_string(group.GetIndex()) + ":" + U8(group.GetStrings()) + " ";
      }
      out += U8(regExp.GetRegMark()) + "|";
    }
    out += "\n";
  }
  return out;
}

TEST(ThreadedRegexProgram, SharedProgramFindsWhatOneThreadFinds) {
  // Literal searchers, lead maps, lazy runs, look-behind, back-references,
  // calls, named groups and marks: every part of a program a search reads.
  const char* const patterns[] = {
      "<h3 class=(.*?)</a></h3>", "(?<year>\\d{4})年(\\d{1,2})月",
      "\\b(\\w+)\\s+\\1\\b",      "(?<=「)[^」]+",
      "\\((?:[^()]|(?R))*\\)",    "(?:a(*MARK:A)|b(*MARK:B))c",
      "[ァ-ヶー]+|\\p{Han}+",
  };
  const std::vector<std::u16string> subjects = {
      U16("<h3 class=\"t\"><a>質問</a></h3><h3 class=\"u\"><a>回答</a></h3>"),
      U16("2024年3月2日と2025年12月1日、the the cat cat sat"),
      U16("「括弧」と「引用」(a(b)c) ((x)) ac bc"),
      U16("カタカナと漢字とひらがな ダウンロード 日本語"),
  };
  constexpr int kThreads = 4;
  constexpr int kRounds = 20;
  for (const char* pattern : patterns) {
    SCOPED_TRACE(pattern);
    TQuilRegExp compiler;
    compiler.SetExpression(U16(pattern));
    const std::shared_ptr<const TREProgram> program = compiler.GetProgram();
    const std::string expected = Walk(program, subjects);
    ASSERT_NE(expected.find(':'), std::string::npos) << "the pattern should match somewhere";
    std::vector<std::string> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        for (int round = 0; round < kRounds; ++round) {
          const std::string result = Walk(program, subjects);
          if (result != expected) {
            results[i] = result;
            return;
          }
        }
        results[i] = expected;
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::string& result : results) EXPECT_EQ(result, expected);
  }
}

TEST(ThreadedRegexProgram, AdoptedProgramBringsItsPatternAndGroups) {
  TQuilRegExp compiler;
  compiler.SetExpression(u"(?i)(?<word>ab)c");
  const std::shared_ptr<const TREProgram> program = compiler.GetProgram();
  TQuilRegExp adopter;
  adopter.SetProgram(program);
  EXPECT_TRUE(adopter.GetOptions(0));  // the pattern's own "(?i)"
  EXPECT_EQ(adopter.GetGroupCount(), 1);
  EXPECT_EQ(adopter.GetIndexFromGroupName(u"word"), 1);
  ASSERT_TRUE(adopter.Exec(u"xABC"));
  EXPECT_EQ(adopter.Groups().GetNames(u"word").GetStrings(), u"AB");
  EXPECT_EQ(adopter.GetProgram(), program);
  // The adopting object's searches leave the other object's groups alone.
  EXPECT_FALSE(compiler.Groups().GetItems(1).GetSuccess());
}

}  // namespace
}  // namespace gleanory::test
