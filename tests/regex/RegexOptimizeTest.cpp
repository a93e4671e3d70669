// Search strategies: which start positions and pre-checks a pattern gets,
// the cases where skipping attempts is easy to get wrong, and a property
// check that every search finds exactly what it finds with every strategy
// switched off.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"
#include "regex/RECharUtil.h"
#include "regex/RECompiler.h"
#include "regex/REProgram.h"
#include "regex/REQuickSearch.h"

namespace gleanory::test {
namespace {

// Each digit in options switches on the option with that index, so "13" sets options 1 and 3.
void SetOptionIndexes(TQuilRegExp& regExp, std::string_view options) {
  for (char index : options) regExp.SetOptions(index - '0', true);
}

// Every occurrence the searcher reports, as 1-based positions, and the
// last one FindLast gives.
std::string Occurrences(const char* text, TRECompareOptions options,
                        const std::u16string& subject) {
  TREQuickSearch search;
  search.Compile(U16(text), options);
  const char16_t* const end = subject.data() + subject.size();
  std::string out;
  int length = 0;
  // The next search begins one unit after the last hit, so overlapping occurrences are reported
  // too.
  for (const char16_t* found = search.Find(subject.data(), end, length); found != nullptr;
       found = search.Find(found + 1, end, length))
    out += std::to_string(found - subject.data() + 1) + " ";
  // FindLast searches the whole subject for the last occurrence, and "-" stands for none, as for
  // q.
  const char16_t* last = search.FindLast(subject.data(), end);
  return out + "last " + (last == nullptr ? "-" : std::to_string(last - subject.data() + 1));
}

// Positions are 1-based: in the first subject abc begins at 4, 7, 35 and 41, and ignoring case
// adds the ABC at 14. In the kana subject each half-width voiced letter takes two units, so ガイド is
// found at 1 only when width is ignored too; with coIgnoreKana alone only the full-width word at 9
// and the hiragana at 15 remain.
TEST(RegexOptimize, QuickSearchFindsEveryOccurrence) {
  // Long enough subjects that the vector scan and its tail both run.
  const std::u16string english = U16("xx abcabc yy ABC zzzzzzzzzzzzzzzz abcab abc");
  EXPECT_EQ(Occurrences("abc", 0, english), "4 7 35 41 last 41");
  EXPECT_EQ(Occurrences("abc", coIgnoreCase, english), "4 7 14 35 41 last 41");
  EXPECT_EQ(Occurrences("c", 0, english), "6 9 37 43 last 43");
  EXPECT_EQ(Occurrences("q", 0, english), "last -");
  const std::u16string kana = U16("ｶﾞｲﾄﾞ と ガイド と がいど");
  EXPECT_EQ(Occurrences("ガイド", coIgnoreWidth | coIgnoreKana, kana), "1 9 15 last 15");
  EXPECT_EQ(Occurrences("ガイド", coIgnoreKana, kana), "9 15 last 15");
}

// Each row pairs a pattern whose search may skip start positions with the matches it must still
// find. Without option 1, ^x holds only at the text start, and with it ^b after \r\n is at 4; .*b
// stops at each \n and gives two matches, while with option 3 it gives one.
TEST(RegexOptimize, SkippedStartsNeverChangeTheMatch) {
  const MatchCase cases[] = {
      {"abc", "", "xabcabc", "2:abc|5:abc"},
      {"abc", "0", "xABCabc", "2:ABC|5:abc"},
      {"^x", "1", "a\nx", "3:x"},
      {"^x", "", "a\nx", ""},
      {"^x", "", "xa\nx", "1:x"},
      {"^b", "1", "a\r\nb", "4:b"},
      {"[ab]c", "", "xacbc", "2:ac|4:bc"},
      {"a|b", "", "cab", "2:a|3:b"},
      {"[^ab]+c", "", "acbcxc", "4:cxc"},
      {"a+b", "", "aaab", "1:aaab"},
      {"a*b", "", "aaab", "1:aaab"},
      {"[xX].*y", "", "xxxx", ""},
      {"(.)\\1x", "", "aax", "1:aax"},
      {"..(?:a+){2}x", "", "zzaax", "1:zzaax"},
      {".[ab]{2}.*c", "", "xabyyyc", "1:xabyyyc"},
      {"foo|bar|baz", "", "xbazfoobar", "2:baz|5:foo|8:bar"},
      {"foo|bar", "0", "FOObAR", "1:FOO|4:bAR"},
      {"\\bx|y", "", "ax y x", "4:y|6:x"},
      {"..x", "", "a\xF0\x9F\x98\x80x", "2:\xF0\x9F\x98\x80x"},
      // A voiced half-width kana takes two characters of the subject.
      {"ガx", "5", "ｶﾞx", "1:ｶﾞx"},
      {"[ab]ガガ\\dx", "5", "aｶﾞｶﾞ1x", "1:aｶﾞｶﾞ1x"},
      {"カタカナ", "6", "ひらかたかな", "3:かたかな"},
      {".*b", "", "xb\nab", "1:xb|4:ab"},
      {".*b", "3", "xb\nab", "1:xb\nab"},
      // Alternatives are numbered across the whole pattern, so the anchors
      // of two alternations do not mix.
      {".(?:pa|qb)(?:[cx]|rdd).", "", "zqbcz", "1:zqbcz"},
      // The tail literal bounds where a match may begin, not what a
      // look-ahead may see.
      {"[ab]+(?=.*z)c", "", "abcz", "1:abc"},
      // Every line break is followed by a line start.
      {"^$", "1", "a\n\nb", "3:"},
      {"(?:ab)+c|x", "", "ababc x", "1:ababc|7:x"},
      {"(?:ab)?c", "", "abc c", "1:abc|5:c"},
      {"^?a", "", "ba", "2:a"},
      // An attempt that reaches (*COMMIT) ends the search, so the literal
      // after it does not pick the start.
      {"(*COMMIT)abc", "", "xyzabc", ""},
      {"x?(*SKIP)abc", "", "abxabc", "3:xabc"},
      // The last place a match may begin holds a surrogate pair.
      {"-*\xF0\x9F\x98\x80", "", "\xF0\x9F\x98\x80\xE3\x81\x82", "1:\xF0\x9F\x98\x80"},
      {"-?\xF0\x9F\x98\x80", "", "a\xF0\x9F\x98\x80", "2:\xF0\x9F\x98\x80"},
      // Where several negated classes can begin a match, only a character
      // that every one of them lists is skipped.
      {"[^a]|[^b]", "", "a", "1:a"},
      {"[^a]|[^b]", "", "xab", "1:x|2:a|3:b"},
      {"[^0-9]+|[^a-z]+", "", "ab12", "1:ab|3:12"},
      {"[^B]*[^a]", "", "ac", "1:ac"},
      {"(?:[^a]|[^b])c", "", "acbc", "1:ac|3:bc"},
      {"[^ab]|[^bc]|x", "", "abcb", "1:a|3:c"},
      {"[^a]?[^b]", "", "ab", "1:a"},
      {"[^a\\d]|[^b]", "", "a1b", "1:a|2:1|3:b"},
      {"[^a]|[^b]", "0", "AB", "1:A|2:B"},
      {"[^\xF0\x9F\x98\x80]|[^a]", "", "\xF0\x9F\x98\x80", "1:\xF0\x9F\x98\x80"},
      // The same for the characters a lazy run stops at.
      {"x.*?(?:[^a]|[^b])y", "", "xaby", "1:xaby"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

// Each case searches from a 1-based start over length characters: the X at 4 is found from 1 when
// the length is 4 but not when it is 3.
TEST(RegexOptimize, SearchRangeBoundsTheLiteralAndTheLineStarts) {
  struct Case {
    const char* pattern;
    const char* subject;
    int start;
    int length;
    const char* found;  // group 0, or "-" for no match
  };
  const Case cases[] = {
      {"X", "abcX", 1, 3, "-"},
      {"X", "abcX", 1, 4, "X"},
      // The search's own start counts as a line start for a leading ".*".
      {".*b", "aab", 2, 0, "ab"},
      {".*b", "xaab\nb", 3, 0, "ab"},
      {"^a", "ba", 2, 0, "-"},
      {"^a", "ba", 2, 1, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    regExp.SetInputString(U16(c.subject));
    const bool found = regExp.ExecPos(c.start, c.length);
    EXPECT_EQ(found ? U8(regExp.Groups().GetItems(0).GetStrings()) : "-", c.found);
  }
}

// Reads the lead-character and pre-match modes chosen for each pattern. A single literal gets
// lcmSimple, option 1 turns ^x from lcmTextTop into lcmLineTop, and option 3, under which a dot
// crosses line breaks, turns a leading .* from lcmLineTop into lcmTextTop.
TEST(RegexOptimize, PatternsGetTheirStrategies) {
  struct Case {
    const char* pattern;
    const char* options;
    TRELeadCharMode lead;
    TREPreMatchMode pre;
  };
  const Case cases[] = {
      {"abc", "", lcmSimple, pmNone},
      {"abc\\d", "", lcmFirstLiteral, pmNone},
      {"(?:abc|abd)", "", lcmMap, pmNone},
      {"^x", "1", lcmLineTop, pmNone},
      {"^x", "", lcmTextTop, pmNone},
      {"\\Ax", "", lcmTextTop, pmNone},
      {"^a|^b", "", lcmLineTop, pmNone},
      {".*b", "", lcmLineTop, pmNone},
      {".*b", "3", lcmTextTop, pmNone},
      {"[ab]c", "", lcmAnchor, pmNone},
      {"\\bfoo\\b", "", lcmAnchor, pmNone},
      {"a|b", "", lcmMap, pmNone},
      {"[ab]+c", "", lcmMap, pmTail},
      {"[^ab]+c", "", lcmMap, pmTail},
      {"[xX].*y", "", lcmMap, pmTail},
      {"\\bx|y", "", lcmMap, pmNone},
      {"$|a", "", lcmHasLead, pmNone},
      {"\\b[A-Z]", "", lcmMap, pmNone},
      {"(?<=a)\\p{Han}+", "", lcmMap, pmNone},
      {"\\d+-abc", "", lcmMap, pmTail},
      {".+-abc", "", lcmNone, pmTail},
      {".x(?:ab|cd)", "", lcmNone, pmBranch},
      {".\\d*abc\\d", "", lcmNone, pmExitst},
      {".(?:pa|qb)(?:[cx]|rdd).", "", lcmNone, pmNone},
      {"^?a", "", lcmNone, pmTail},
      {"x*", "", lcmNone, pmNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.options);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    SetOptionIndexes(regExp, c.options);
    const TRESearchPlan& plan = regExp.GetProgram()->Plan;
    EXPECT_EQ(plan.LeadMode, c.lead);
    EXPECT_EQ(plan.PreMatchMode, c.pre);
  }
}

// Built with Strategies false, the program keeps both modes at none and, handed to a TQuilRegExp
// through SetProgram, still finds abc at 3.
TEST(RegexOptimize, SwitchTurnsEveryStrategyOff) {
  const auto program = REBuildProgram(u"abc", TREOptions{}, {.Strategies = false});
  EXPECT_EQ(program->Plan.LeadMode, lcmNone);
  EXPECT_EQ(program->Plan.PreMatchMode, pmNone);
  TQuilRegExp regExp;
  regExp.SetProgram(program);
  EXPECT_TRUE(regExp.Exec(u"xxabc"));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetIndex(), 3);
}

// Every match from the start and from a few start positions and ranges,
// with every group, as one text.
std::string Trace(TQuilRegExp& regExp, const std::u16string& subject,
                  const std::vector<std::pair<int, int>>& ranges) {
  std::string out;
  // Appends each group as its 1-based index, "+" and its length, or "-" when it took no part, and
  // closes the match with "|".
  auto groups = [&]() {
    for (int g = 0; g <= regExp.GetGroupCount(); ++g) {
      const TGroup& group = regExp.Groups().GetItems(g);
      out += group.GetSuccess()
                 ? std::to_string(group.GetIndex()) + "+" + std::to_string(group.GetLength()) + " "
                 : "- ";
    }
    out += "|";
  };
  // Exec starts the search and ExecNext continues from the previous match until none is left.
  for (bool found = regExp.Exec(subject); found; found = regExp.ExecNext()) groups();
  out += "#";
  // ExecPos takes no string, so the subject is set for it here.
  regExp.SetInputString(subject);
  for (const auto& [start, length] : ranges) {
    if (regExp.ExecPos(start, length)) groups();
    // A "#" after every range, found or not, keeps a miss in one range from lining up with the
    // match of the next.
    out += "#";
  }
  return out;
}

// Each pattern is compiled normally and again with every strategy off, and both are run over the
// same random subjects and ranges; any difference in a match or a group fails the row.
TEST(RegexOptimize, StrategiesFindWhatEveryPositionFinds) {
  struct Case {
    const char* pattern;
    const char* options;
  };
  const Case patterns[] = {
      {"abc", ""},
      {"ab", "0"},
      {"ab|ac|b", ""},
      {"foo|bar|ba", ""},
      {"xa|yb|zc", "0"},
      {"[ab]c", ""},
      {"[^ab]c", ""},
      {"[^ab]+c", ""},
      {"^a", ""},
      {"^a", "1"},
      {"^a|b$", "1"},
      {"^$", "1"},
      {"^", "1"},
      {"$", "1"},
      {".*b", ""},
      {".*b", "3"},
      {"(.*)c", ""},
      {"a.*?c", ""},
      {"(a|b)+c", ""},
      {"(?=a)ab|b", ""},
      {"(?<=a)b", ""},
      {"(?<!a)b", ""},
      {"(.)\\1", ""},
      {"(a+)b\\1", ""},
      {"a+?b", ""},
      {"a*b", ""},
      {"a*", ""},
      {"[ab]+(?=.*z)c", ""},
      {"\\bx", ""},
      {"x\\b|y", ""},
      {"AbC|x", "0"},
      {"ガx", "5"},
      {"[ab]ガ.x", "5"},
      {"カ", "6"},
      {"かx|b", "56"},
      {"..x", ""},
      {"(?:ab)+c", ""},
      {"(?:ab)?c", ""},
      {"a{2,3}b", ""},
      {".[ab]{2}.*c", ""},
      {"(?>a+)b", ""},
      {"a\\Kb", ""},
      {"\\Gx", ""},
      {"(a)|b(c)", ""},
      {"x(a|b)*?y", ""},
      {".x(?:ab|cd)", ""},
      {".\\d*ab\\d", ""},
      {"(?:a|bc)(?:x|yz)z", ""},
      {"\\d+-ab", ""},
      {"[xX].*y", ""},
      {"(?:^|b)a", "1"},
      {"\\Aa|c", ""},
      {"$|a", "1"},
      {"\\Hx", ""},
      {"a\\z|b\\Z", ""},
      {"\\b[A-Z][a-z]+\\b", ""},
      {"(?<=a)\\w+", ""},
      {"(?!a)\\d|(?<!b)[\\w-]x", ""},
      {"\\D\\S", "0"},
      {"\\R\\w", ""},
      {"(*COMMIT)ab", ""},
      {".a(*SKIP)b|c", ""},
      {"x(*PRUNE)y|z", ""},
      {"(?:a(*THEN)b|ac)", ""},
      {"a(*ACCEPT)b|c", ""},
      {"(*MARK:m)a|b", ""},
      {"(a)?(?(1)b|c)", ""},
      {"(?(DEFINE)(?<w>ab))x(?&w)", ""},
      {"a(?R)?b", ""},
      {"(a|b)(?1)c", ""},
      {"(?(?=a)ab|c)", ""},
      {"(?:x|(y))(?(1)a|b)z", ""},
      {"a(.*?)c", ""},
      {"a.*?c", "3"},
      {"x[^y]*?y", ""},
      {".*?ガ", "5"},
      {"a.{1,3}?c|b", ""},
      {"(.+?)(?:c|\\d)", "0"},
      {"a*(?:bc)?\\w", ""},
      {"[ab]*x?c", ""},
      {"[^a]|[^b]", ""},
      {"[^a]|[^b]", "0"},
      {"[^0-9]+|[^a-z]+", ""},
      {"[^B]*[^a]", ""},
      {"[^a]?[^b]c", ""},
      {"[^ab]|[^bc]|x", ""},
      {"(?:[^a]|[^c])\\d|b", ""},
      {"[^ab]*?[^bc]x", ""},
      {"a.*?(?:[^a]|[^z])y", ""},
      {"[^a\\s]|[^b\\d]", ""},
      {"\\W|[^a]|[^c]", ""},
      {"(?=[^a])[^b]|c", ""},
      {"[^ｶ]|[^ガ]", "5"},
      {"[^a-c]+[^x-z]", "0"},
  };
  // Subjects draw single UTF-16 units from this alphabet, so the two halves of the surrogate pair
  // may also appear alone or reversed, beside line breaks and the half-width, full-width and
  // hiragana forms that options 5 and 6 fold together.
  const std::u16string alphabet = U16("aaabbbccxyz  \n\r1AB-ｶﾞガかカ\xF0\x9F\x98\x80");
  // A fixed seed gives the same subjects and ranges on every run, so a failure repeats.
  std::mt19937 random(12);
  std::vector<std::u16string> subjects;
  for (int n = 0; n < 150; ++n) {
    std::u16string subject;
    // Lengths run from 0 to 23, so empty subjects are included.
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) subject += alphabet[random() % alphabet.size()];
    subjects.push_back(subject);
  }
  for (const Case& c : patterns) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.options);
    TQuilRegExp fast;
    fast.SetExpression(U16(c.pattern));
    SetOptionIndexes(fast, c.options);
    fast.Compile();
    // The same pattern with every search strategy switched off.
    TQuilRegExp plain;
    SetOptionIndexes(plain, c.options);
    // GetOptionSet passes the options just set, so both objects compile the pattern under the same
    // options.
    plain.SetProgram(REBuildProgram(U16(c.pattern), plain.GetOptionSet(), {.Strategies = false}));
    for (const std::u16string& subject : subjects) {
      const int size = static_cast<int>(subject.size());
      std::vector<std::pair<int, int>> ranges;
      // Starts run from 1 to one past the last unit and lengths from 0 to 5, and the same ranges
      // go to both traces.
      for (int k = 0; k < 3; ++k)
        ranges.emplace_back(1 + static_cast<int>(random() % (size + 1)),
                            static_cast<int>(random() % 6));
      // On a failure the subject is printed in UTF-8 beside the two traces.
      EXPECT_EQ(Trace(fast, subject, ranges), Trace(plain, subject, ranges)) << U8(subject);
    }
  }
}

}  // namespace
}  // namespace gleanory::test
