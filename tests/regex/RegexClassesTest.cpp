// Character classes, Unicode properties, POSIX classes and the case, width
// and kana foldings: every match a search finds, for tables of patterns,
// options and subjects, a sweep over every character with a case mapping,
// and the class errors with their positions.

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RegexTestSupport.h"
#include "regex/RECharMap.h"
#include "regex/RECharUtil.h"

namespace gleanory::test {
namespace {

TEST(RegexClasses, ShorthandsAndTheirLegacyDefinitions) {
  const MatchCase cases[] = {
      {"[\\d_]+", "", "5٣_", "1:5٣_"},
      {"[\\d_]+", "L", "5٣_", "1:5|3:_"},
      {"\\s", "", "\u0085\u3000\u000B ", "1:\u0085|2:\u3000|4: "},
      {"\\s", "L", "\u3000 \t", "2: |3:\t"},
      {"\\w+", "", "日本語abc_1 x", "1:日本語abc_1|10:x"},
      {"\\w+", "L", "日本abc", "3:abc"},
      {"\\W+", "L", "日本abc", "1:日本"},
      {"\\bcat\\b", "", "猫cat", ""},
      {"\\bcat\\b", "L", "猫cat", "2:cat"},
      {"\\D+", "", "a٣b", "1:a|3:b"},
      {"\\h+", "", "a \t\u3000\u00A0b", "2: \t\u3000\u00A0"},
      {"\\H+", "", " ab ", "2:ab"},
      {"\\v+", "", "a\r\n\u2028\u000Bb", "2:\r\n\u2028\u000B"},
      {"\\V+", "", "\nab\n", "2:ab"},
      {"[\\h\\v]+", "", "a \r\nb", "2: \r\n"},
      {"\\R", "", "\r\n\r", "1:\r\n|3:\r"},
      {"\\X", "", "e\u0301x", "1:e\u0301|3:x"},
      {"\\X", "", "\u0301a", "2:a"},
      {"\\X*", "", "e\u0301\u0302x", "1:e\u0301\u0302x|5:"},
      {"\\X*x", "", "e\u0301xx", "1:e\u0301xx"},
      {"[\\X]", "", "\u0301X", "2:X"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

TEST(RegexClasses, PropertiesInEveryForm) {
  const MatchCase cases[] = {
      {"\\p{Hiragana}+", "", "カあいう", "2:あいう"},
      {"\\p{hiragana}+", "", "カあいう", "2:あいう"},
      {"\\p{ Hira gana }+", "", "カあいう", "2:あいう"},
      {"\\p{hira-gana_}+", "", "カあいう", "2:あいう"},
      {"\\p{Han}+", "", "漢字かな字", "1:漢字|5:字"},
      {"\\pL+", "", "a1あ", "1:a|3:あ"},
      {"\\PL+", "", "a1あ", "2:1"},
      {"\\p{^L}+", "", "a1あ", "2:1"},
      {"\\pN", "", "a٣", "2:٣"},
      {"\\p{L&}", "", "aAǅあ", "1:a|2:A|3:ǅ"},
      {"\\p{Lu}", "0", "aA", "2:A"},
      {"\\p{Katakana}+", "0", "カタカナかな", "1:カタカナ"},
      // Blocks by "In" and by "Is": the combining voiced mark lies in the
      // Hiragana block but belongs to no kana script.
      {"\\p{IsHiragana}", "", "か\u3099", "1:か|2:\u3099"},
      {"\\p{InHiragana}", "", "か\u3099", "1:か|2:\u3099"},
      {"\\p{Hiragana}", "", "か\u3099", "1:か"},
      // A code point outside every listed block is in none of them.
      {"\\p{InBasicLatin}", "", "a\u00E9🤔", "1:a"},
      {"\\P{InBasicLatin}", "", "a🤔", "2:🤔"},
      {"\\p{IsAlpha}+", "", "1あa", "2:あa"},
      {"\\p{isspaceperl}", "", "a\u0085\u000B", "2:\u0085"},
      {"\\P{IsDigit}", "", "1a", "2:a"},
      {"[\\p{Katakana}\\d]+", "", "カタカナ123あ", "1:カタカナ123"},
      {"[^\\p{L}\\s]+", "", "ab 12!", "4:12!"},
      {"[\\P{L}]", "", "a1", "2:1"},
      {"\\p{Lu}{2}", "", "ABC", "1:AB"},
      // Items that another item of the class holds are dropped unseen.
      {"[\\p{Lu}\\p{L}\\d\\w\\d]+", "", "aB1!_", "1:aB1|5:_"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

TEST(RegexClasses, PosixClassesInsideBrackets) {
  const MatchCase cases[] = {
      {"[[:alpha:]]+", "", "1あa2", "2:あa"},
      {"[[:^digit:]]+", "", "12ab", "3:ab"},
      {"[[:xdigit:]]+", "", "xDEADbeefg", "2:DEADbeef"},
      {"[[:upper:][:digit:]]+", "", "aB1c", "2:B1"},
      {"[[:punct:]]", "", "a,。", "2:,|3:。"},
      {"[[:space:]]", "", "a\u000B", "2:\u000B"},
      {"[[:blank:]]", "", "\t\n\u3000", "1:\t|3:\u3000"},
      {"[[:word:]x-]+", "", "a_-x!", "1:a_-x"},
      {"[[:ascii:]]+", "", "aあ", "1:a"},
      {"[[:any:]]", "", "あ", "1:あ"},
      // "[:" without a second ":" before "]" is no POSIX class.
      {"[:]", "", "a:", "2::"},
      {"[\\pL-]+", "", "1a-b", "2:a-b"},
      {"[:a]", "", "b:a", "2::|3:a"},
      {"[x[:]", "", "[:x", "1:[|2::|3:x"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

TEST(RegexClasses, BracketClassMembersWithFolding) {
  const MatchCase cases[] = {
      {"[a-c]", "0", "B", "1:B"},
      {"[a-c]", "", "B", ""},
      {"\\w", "0", "!", ""},
      {"[ア-ン]+", "6", "あいう", "1:あいう"},
      {"[あ-ん]+", "6", "アイウ", "1:アイウ"},
      {"[ｱ-ﾝ]+", "5", "アイウ", "1:アイウ"},
      {"[A-Z]+", "5", "ＡＢＣ", "1:ＡＢＣ"},
      {"[ａ]", "05", "A", "1:A"},
      {"[ｶ]", "56", "か", "1:か"},
      // Only the first code point of a converted form enters a class: the
      // voiced kana adds the plain half-width kana.
      {"[ガ]", "5", "ｶﾞ", "1:ｶ"},
      {"[￥]", "5", "\\", "1:\\"},
      {"[\\\\]", "5", "＼", ""},
      {"[^ア]", "6", "あい", "2:い"},
      // Under ignore case a class takes what its members as literals take:
      // every character of their case sets.
      {"[σ]", "0", "ςΣ", "1:ς|2:Σ"},
      {"σ", "0", "ςΣ", "1:ς|2:Σ"},
      {"[s]", "0", "ſS", "1:ſ|2:S"},
      {"[a-z]+", "0", "ſ\u212A\u2126", "1:ſ\u212A"},
      {"k", "0", "\u212AK", "1:\u212A|2:K"},
      {"[k]", "0", "\u212AK", "1:\u212A|2:K"},
      {"\u212A", "0", "kK", "1:k|2:K"},
      {"ω", "0", "\u2126", "1:\u2126"},
      {"\u212B", "0", "åÅ", "1:å|2:Å"},
      {"[^k]", "0", "\u212Akx", "3:x"},
      {"[^σ]+", "0", "ςΣσx", "4:x"},
      {"ss", "0", "ſſ ß", "1:ſſ"},
      {"ß", "0", "SS ẞ", "4:ẞ"},
      {"(k)\\1", "0", "k\u212A", "1:k\u212A"},
      {"ｋ", "05", "\u212A", "1:\u212A"},
      {"[ｋ]", "05", "\u212A", "1:\u212A"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

TEST(RegexClasses, LiteralsUnderWidthAndKanaFolding) {
  const MatchCase cases[] = {
      {"ABC", "5", "ＡＢＣ", "1:ＡＢＣ"},
      {"ＡＢＣ", "5", "xABC", "2:ABC"},
      {"abc", "05", "ＡＢＣ", "1:ＡＢＣ"},
      {"a b", "5", "a\u3000b", "1:a\u3000b"},
      {"ガ", "5", "ｶﾞ", "1:ｶﾞ"},
      {"ｶﾞ", "5", "ガ", "1:ガ"},
      {"パ", "5", "ﾊﾟﾊﾞ", "1:ﾊﾟ"},
      {"ヴ", "5", "ｳﾞ", "1:ｳﾞ"},
      {"ｶ", "5", "ｶﾞカ", "3:カ"},
      {"ｰ｡", "5", "ー。", "1:ー。"},
      // "\" and "¥" are not folded onto each other, nor "\" onto "＼".
      {"\\\\", "5", "＼￥\\", "3:\\"},
      {"￥", "5", "\\", ""},
      {"あ", "6", "ア", "1:ア"},
      {"ア", "6", "あ", "1:あ"},
      {"あ", "5", "ア", ""},
      {"ｶﾞｲﾄﾞ", "56", "ｶﾞｲﾄﾞ ガイド がいど", "1:ｶﾞｲﾄﾞ|7:ガイド|11:がいど"},
      {"がいど", "56", "ｶﾞｲﾄﾞ ガイド がいど", "1:ｶﾞｲﾄﾞ|7:ガイド|11:がいど"},
      {"ガ*ガ", "5", "ｶﾞｶﾞガ", "1:ｶﾞｶﾞガ"},
      {"(ガ)+", "5", "ｶﾞガx", "1:ｶﾞガ"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

TEST(RegexClasses, IgnoreZenHanFindsEveryWritingOfAWord) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16("ガイド"));
  regExp.SetIgnoreZenHan(true);
  ASSERT_TRUE(regExp.Exec(U16("ｶﾞｲﾄﾞ")));
  EXPECT_EQ(regExp.Groups().GetItems(0).GetLength(), 5);
  EXPECT_TRUE(regExp.Exec(U16("がいど")));
  regExp.SetIgnoreZenHan(false);
  EXPECT_FALSE(regExp.Exec(U16("ｶﾞｲﾄﾞ")));
}

// The characters that the simple case mappings join, as ICU gives them:
// a small letter to its capital, a capital to its small letter, and so on
// through the mappings of those. Under ignore case each character is
// equal to exactly the characters of its own set.
class TCaseSets {
 public:
  TCaseSets() {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
      const std::int8_t type = u_charType(static_cast<UChar32>(c));
      if (type == U_LOWERCASE_LETTER) Join(c, static_cast<char32_t>(u_toupper(c)));
      if (type == U_UPPERCASE_LETTER) Join(c, static_cast<char32_t>(u_tolower(c)));
    }
    for (const auto& [c, parent] : FParent) FSets[Root(c)].push_back(c);
  }
  // Every set of two or more characters, each in ascending order.
  std::vector<std::vector<char32_t>> All() const {
    std::vector<std::vector<char32_t>> sets;
    for (const auto& [root, members] : FSets) sets.push_back(members);
    return sets;
  }
  // The set of c (c alone when no mapping touches it).
  std::vector<char32_t> Of(char32_t c) const {
    if (!FParent.contains(c)) return {c};
    return FSets.at(Root(c));
  }

 private:
  char32_t Root(char32_t c) const {
    while (FParent.at(c) != c) c = FParent.at(c);
    return c;
  }
  void Join(char32_t a, char32_t b) {
    if (a == b) return;
    FParent.try_emplace(a, a);
    FParent.try_emplace(b, b);
    FParent[Root(a)] = Root(b);
  }
  std::map<char32_t, char32_t> FParent;
  std::map<char32_t, std::vector<char32_t>> FSets;
};

std::string CodePoints(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    int units = 0;
    const char32_t c = REReadCodePoint(text.data() + i, text.data() + text.size(), units);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += hex;
    i += units;
  }
  return out;
}

// Under ignore case a literal, a class of it, a one-character range of it
// and its negated class must all answer by the case sets: for every
// character of every set, against the characters of its own set and of
// its neighbours' sets.
TEST(RegexClasses, IgnoreCaseFollowsTheCaseSetsForEveryCasedCharacter) {
  const TCaseSets sets;
  std::vector<std::string> wrong;
  int wrongCount = 0;
  for (const std::vector<char32_t>& set : sets.All()) {
    std::vector<char32_t> subjects = set;
    for (const char32_t c : {set.front() - 1, set.back() + 1}) {
      for (const char32_t n : sets.Of(c)) subjects.push_back(n);
    }
    for (const char32_t c : set) {
      std::u16string one;
      REAppendCodePoint(one, c);
      struct Form {
        std::u16string pattern;
        int repeat;  // the subject is the character this many times
        bool negated;
      };
      const Form forms[] = {
          {u"(?i)" + one, 1, false},         {u"(?i)" + one + one + one, 3, false},
          {u"(?i)[" + one + u"]", 1, false}, {u"(?i)[" + one + u"-" + one + u"]", 1, false},
          {u"(?i)[^" + one + u"]", 1, true},
      };
      for (const Form& form : forms) {
        TQuilRegExp regExp;
        regExp.SetExpression(form.pattern);
        for (const char32_t s : subjects) {
          std::u16string subject;
          for (int i = 0; i < form.repeat; ++i) REAppendCodePoint(subject, s);
          const bool inSet = std::find(set.begin(), set.end(), s) != set.end();
          if (regExp.Exec(subject) == (inSet != form.negated)) continue;
          if (++wrongCount <= 20)
            wrong.push_back(U8(form.pattern) + " (" + CodePoints(one) + ") on " +
                            CodePoints(subject));
        }
      }
    }
  }
  EXPECT_EQ(wrongCount, 0) << ::testing::PrintToString(wrong);
}

TEST(RegexClasses, ClassErrorsCarryKindAndPosition) {
  const ErrorCase cases[] = {
      {"\\pC", TREErrorKind::InvalidProperty, 2},
      {"\\p", TREErrorKind::InvalidProperty, 1},
      {"\\p{L!}", TREErrorKind::InvalidProperty, 4},
      {"\\P{^L}", TREErrorKind::InvalidProperty, 3},
      {"\\p{L", TREErrorKind::MissingRightBrace, 3},
      {"\\p{Foo}x", TREErrorKind::PropertyUnknown, 6},
      {"[\\p{Is Foo}]", TREErrorKind::PropertyUnknown, 10},
      {"\\p{IsHerited}", TREErrorKind::PropertyUnknown, 12},
      {"[[:Alpha:]]", TREErrorKind::PosixClassUnkown, 9},
      {"[[:spaceperl:]]", TREErrorKind::PosixClassUnkown, 13},
      {"[[:alpha:x]]", TREErrorKind::UnmatchedBigPar, 9},
      {"[[:alpha:]", TREErrorKind::UnmatchedBigPar, 9},
      {"a[:alpha:]", TREErrorKind::PosixClassSupportedOnlyClass, 2},
      {"[ｶ-ｱ]", TREErrorKind::InvalideBigParRange, 3},
  };
  ExpectCompileErrors(std::begin(cases), std::end(cases));
}

TEST(RegexClasses, CharMapCountsListsAndFoldsMembers) {
  TRECharMap map;
  map.Add(U'a', coIgnoreCase);
  map.Add(U'a', coIgnoreCase);
  map.Add(U'ガ', coIgnoreWidth | coIgnoreKana);
  EXPECT_EQ(map.Count(), 5);  // a A ガ が ｶ
  EXPECT_EQ(map.Least(), U'A');
  EXPECT_EQ(map.Greatest(), U'ｶ');
  const std::u16string subject = u"Aがｶか";
  const char16_t* end = subject.data() + subject.size();
  EXPECT_TRUE(map.IsExists(subject.data(), end));
  EXPECT_TRUE(map.IsExists(subject.data() + 1, end));
  EXPECT_TRUE(map.IsExists(subject.data() + 2, end));
  EXPECT_FALSE(map.IsExists(subject.data() + 3, end));
  EXPECT_EQ(map.MapToList(), (std::vector<std::u16string>{u"A", u"a", u"が", u"ガ", u"ｶ"}));

  TRECharMap copy;
  copy.Assign(map);
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
  EXPECT_FALSE(map.Contains(U'a'));
  EXPECT_TRUE(copy.Contains(U'a'));
  copy.InternalAdd(U'😀');
  EXPECT_TRUE(copy.Contains(U'😀'));
  EXPECT_FALSE(copy.Contains(U'😁'));
  EXPECT_EQ(copy.Count(), 6);

  TRECharMap ranges;
  ranges.AddRange(U'A', U'Z', coIgnoreCase);
  // The letters, and the other members of their case sets: İ ı ſ and the
  // Kelvin sign.
  EXPECT_EQ(ranges.Count(), 56);
  EXPECT_TRUE(ranges.Contains(U'q'));
  EXPECT_TRUE(ranges.Contains(U'ſ'));
  EXPECT_TRUE(ranges.Contains(U'\u212A'));
  ranges.AddRange(U'ァ', U'ヶ', coIgnoreKana);
  EXPECT_TRUE(ranges.Contains(U'ゖ'));
  EXPECT_FALSE(ranges.Contains(U'ヷ'));
  ranges.AddRange(0, 0x10FFFF, 0);
  EXPECT_EQ(ranges.Count(), 0x110000);
  EXPECT_EQ(ranges.Greatest(), char32_t{0x10FFFF});
}

}  // namespace
}  // namespace gleanory::test
