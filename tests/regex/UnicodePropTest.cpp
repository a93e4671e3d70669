// Unicode property look-ups: the compiled-in tables against ICU for every
// code point, block edges, property names, property tests by range, and the
// engine's UTF-8 encoder of message texts.

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <cstdio>
#include <string>
#include <vector>

#include "regex/REErrors.h"
#include "regex/UnicodeProp.h"

namespace gleanory::test {
namespace {

// Checks the engine's compiled-in Unicode tables against ICU and against fixed cases. The helpers
// look up ASCII names with FindUnicodeProperty and give upPropertyCount for a name that is not
// found, so ICU's short category names and its script names can be compared with our property
// values. The first test walks every code point up to U+10FFFF and stops after about 20
// mismatches. The others pin down code points above the range, the packed record of GetCharType,
// block edges, case-blind name look-up, the round trip from name to property, IsUnicodeProperty
// and REToUtf8.
std::u16string Utf16(std::string_view ascii) {
  // Each byte is widened to one code unit, so only ASCII names come out as the same text.
  return std::u16string(ascii.begin(), ascii.end());
}

// The property of an ASCII name, or upPropertyCount when it is absent.
int Find(std::string_view name) {
  TUnicodeProperty property{};
  // upPropertyCount is one past the last property, so it can never be mistaken for a found one.
  return FindUnicodeProperty(Utf16(name), property) ? property : upPropertyCount;
}

std::string Hex(char32_t c) {
  char text[16];
  // %04X pads to at least four digits, so 0x41 prints U+0041 and 0x1F600 prints U+1F600; 16 bytes
  // also hold U+FFFFFFFF.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// ICU's category of a code point as our property.
int IcuCategory(char32_t c) {
  // The short value name is ICU's two-letter category, such as "Lu" or "Cn", which Find matches
  // against our own category names; ICU gives null when it has no name for the value.
  const char* name =
      u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, u_charType(c), U_SHORT_PROPERTY_NAME);
  return name ? Find(name) : upPropertyCount;
}

// ICU's script of a code point as our property: its long name without
// underscores, or unKnown for a script we do not list.
int IcuScript(char32_t c) {
  UErrorCode error = U_ZERO_ERROR;
  // A failed script look-up gives upPropertyCount, which no table value can equal, so the code
  // point is reported as a difference.
  const UScriptCode code = uscript_getScript(static_cast<UChar32>(c), &error);
  if (U_FAILURE(error)) return upPropertyCount;
  std::string name = uscript_getName(code);
  // ICU's long names join words with underscores ("Old_Italic"), while ours run them together
  // ("OldItalic").
  std::erase(name, '_');
  const int property = Find(name);
  // Only a property in the script range counts. A name that is not found, or that lands on a
  // category or block, maps to upunKnown; Adlam, which has no property, is one such case.
  return property >= upScriptFirst && property < upBlockFirst ? property : upunKnown;
}

TEST(UnicodeProp, EveryCodePointAgreesWithIcu) {
  std::vector<std::string> differences;
  // The values are widened to long, so int properties and char32_t code points print through the
  // same to_string.
  auto differ = [&](char32_t c, const char* what, long ours, long icu) {
    differences.push_back(Hex(c) + " " + what + ": ours " + std::to_string(ours) + ", ICU " +
                          std::to_string(icu));
  };
  // The bound is inclusive, and the loop ends because 0x110000 fails the test.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const int category = GetUnicodeCategory(c);
    if (category != IcuCategory(c)) differ(c, "category", category, IcuCategory(c));
    const std::string_view name = GetUnicodePropertyName(static_cast<TUnicodeProperty>(category));
    // The general category is the first letter of the category's name: Lu gives "L" and so upL,
    // and Cn gives "C" and so upC.
    if (GetUnicodeGeneralCategory(c) != Find(name.substr(0, 1))) {
      differ(c, "general category", GetUnicodeGeneralCategory(c), Find(name.substr(0, 1)));
    }
    if (GetUnicodeScript(c) != IcuScript(c)) differ(c, "script", GetUnicodeScript(c), IcuScript(c));
    // Only Ll is expected to have an upper case and only Lu a lower case; every other category, Lt
    // (U+01C5) among them, must map to itself.
    const char32_t upper = category == upLl ? static_cast<char32_t>(u_toupper(c)) : c;
    const char32_t lower = category == upLu ? static_cast<char32_t>(u_tolower(c)) : c;
    if (GetUnicodeUpperCase(c) != upper) differ(c, "upper case", GetUnicodeUpperCase(c), upper);
    if (GetUnicodeLowerCase(c) != lower) differ(c, "lower case", GetUnicodeLowerCase(c), lower);
    // The check runs once per code point, which can add up to five entries, so the list stops at
    // 20 to 24 and a broken table does not flood the output.
    if (differences.size() >= 20) break;
  }
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

TEST(UnicodeProp, CodePointsAboveTheRangeAreUnassigned) {
  // Look-ups must treat any value above U+10FFFF as unassigned, up to the top of the 32-bit range.
  for (const char32_t c : {char32_t{0x110000}, char32_t{0x7FFFFFFF}, char32_t{0xFFFFFFFF}}) {
    SCOPED_TRACE(Hex(c));
    EXPECT_EQ(GetUnicodeCategory(c), upCn);
    EXPECT_EQ(GetUnicodeGeneralCategory(c), upC);
    EXPECT_EQ(GetUnicodeScript(c), upunKnown);
    EXPECT_EQ(GetUnicodeBlock(c), upunKnown);
    EXPECT_EQ(GetUnicodeUpperCase(c), c);
    EXPECT_EQ(GetUnicodeLowerCase(c), c);
    TUnicodeCharRecord record{};
    GetCharType(c, record);
    // CategoryScript holds the category's offset from upCategoryFirst shifted left by 8, with the
    // script's offset from upScriptFirst in the low 8 bits.
    EXPECT_EQ(record.CategoryScript, ((upCn - upCategoryFirst) << 8) | (upunKnown - upScriptFirst));
  }
}

TEST(UnicodeProp, GetCharTypeGivesTheRecordOfTheCodePoint) {
  TUnicodeCharRecord a{}, b{};
  // 'a' and 'b' share category, script and case delta, so their results compare equal, while 'A'
  // and 'a' differ (next check).
  EXPECT_EQ(GetCharType(U'a', a), GetCharType(U'b', b));
  EXPECT_EQ(a.CategoryScript, ((upLl - upCategoryFirst) << 8) | (upLatin - upScriptFirst));
  // Subtracting the delta gives the other case: 0x61 − 32 = 0x41, and for 'A' below 0x41 − (−32) =
  // 0x61.
  EXPECT_EQ(a.CaseDelta, 32);
  // a is refilled here with the record of 'A', which is what the next line reads.
  EXPECT_NE(GetCharType(U'A', a), GetCharType(U'a', b));
  EXPECT_EQ(a.CaseDelta, -32);
}

// Each case is either the first or last code point of a block, a gap between blocks, a value above
// the range, or a block added in later Unicode versions that the tables do not list.
TEST(UnicodeProp, BlocksAtTheirEdges) {
  const struct {
    char32_t codePoint;
    int block;
  } cases[] = {
      {0x0000, upInBasicLatin},
      {0x007F, upInBasicLatin},
      {0x0080, upInLatin1Supplement},
      {0x3040, upInHiragana},
      {0x309F, upInHiragana},
      {0x30A0, upInKatakana},
      {0xFFEF, upInHalfwidthandFullwidthForms},
      {0xFFF0, upInSpecials},
      {0xFFFF, upInSpecials},
      {0x1B000, upInKanaSupplement},
      {0xE0000, upInTags},
      {0xE007F, upInTags},
      {0xE0080, upunKnown},  // between Tags and Variation Selectors Supplement
      {0x10FFFF, upInSupplementaryPrivateUseAreaB},
      {0x110000, upunKnown},
      // In blocks of later Unicode versions only: no listed block.
      {0x0870, upunKnown},   // Arabic Extended-B
      {0x1E030, upunKnown},  // Cyrillic Extended-D
      {0x1F900, upunKnown},  // Supplemental Symbols and Pictographs
      {0x2FFFF, upunKnown},  // unassigned plane end
  };
  for (const auto& [codePoint, block] : cases) {
    EXPECT_EQ(GetUnicodeBlock(codePoint), block) << Hex(codePoint);
  }
}

TEST(UnicodeProp, NamesAreFoundWithoutRegardToLetterCase) {
  const struct {
    const char* name;
    int property;
  } cases[] = {
      {"Han", upHan},
      {"han", upHan},
      {"HIRAGANA", upHiragana},
      {"InHiragana", upInHiragana},
      {"inhiragana", upInHiragana},
      {"L&", upLC},
      {"l&", upLC},
      {"LC", upPropertyCount},
      {"Lu", upLu},
      {"lU", upLu},
      {"L", upL},
      {"unknown", upunKnown},
      {"Unknown", upunKnown},
      {"InLatin1Supplement", upInLatin1Supplement},
      {"InSupplementaryPrivateUseAreaB", upInSupplementaryPrivateUseAreaB},
      {"C", upC},
      {"", upPropertyCount},
      {"Foo", upPropertyCount},
      {"Hiragan", upPropertyCount},
      {"Hiraganaa", upPropertyCount},
      {"In Hiragana", upPropertyCount},  // separators are the caller's to drop
      {"Adlam", upPropertyCount},        // a script without a property
  };
  // Matching ignores ASCII letter case only. "L&" names upLC but "LC" does not, and prefixes,
  // extensions, the empty name and names with spaces are all absent.
  for (const auto& [name, property] : cases) EXPECT_EQ(Find(name), property) << name;

  TUnicodeProperty property{};
  // Non-ASCII letters are not folded: neither "á" nor the full-width "Ｈ" matches a plain letter.
  EXPECT_FALSE(FindUnicodeProperty(u"Hiraganá", property));
  EXPECT_FALSE(FindUnicodeProperty(u"\xFF28\x61n", property));  // full-width "H"
}

TEST(UnicodeProp, EveryNameLeadsBackToItsProperty) {
  // Each property from 0 to upPropertyCount − 1 has a name that leads back to that same index, so
  // no two names collide under case-blind matching.
  for (int i = 0; i < upPropertyCount; ++i) {
    const auto property = static_cast<TUnicodeProperty>(i);
    EXPECT_EQ(Find(GetUnicodePropertyName(property)), i) << GetUnicodePropertyName(property);
  }
  EXPECT_EQ(GetUnicodePropertyName(upLC), "L&");
  EXPECT_EQ(GetUnicodePropertyName(upunKnown), "unKnown");
  EXPECT_EQ(GetUnicodePropertyName(upInGreekandCoptic), "InGreekandCoptic");
}

// One-letter categories take in their two-letter ones, and LC takes Lu, Ll and Lt but not Lo or Lm
// ('ー' is Lm). Scripts follow ICU, so 'ー' is Common, and blocks are plain ranges.
TEST(UnicodeProp, PropertyTestsByRange) {
  const struct {
    char32_t codePoint;
    TUnicodeProperty property;
    bool member;
  } cases[] = {
      {U'a', upL, true},
      {U'1', upL, false},
      {U'あ', upL, true},
      {0x0301, upM, true},
      {U'٣', upN, true},
      {U'!', upP, true},
      {U'¥', upS, true},
      {0x3000, upZ, true},
      {0x0000, upC, true},
      {0x0378, upC, true},  // unassigned
      {U'a', upLl, true},
      {U'A', upLl, false},
      {U'A', upLu, true},
      {0x01C5, upLt, true},
      {U'あ', upLo, true},
      {U'٣', upNd, true},
      {0xE000, upCo, true},
      {0xD800, upCs, true},
      {0x0378, upCn, true},
      {U'_', upPc, true},
      {U'a', upLC, true},
      {U'A', upLC, true},
      {0x01C5, upLC, true},
      {U'あ', upLC, false},
      {U'ー', upLC, false},
      {U'1', upLC, false},
      {U'漢', upHan, true},
      {U'あ', upHiragana, true},
      {U'ア', upKatakana, true},
      {U'ｱ', upKatakana, true},
      {U'ー', upCommon, true},
      {U'ー', upKatakana, false},
      {0x0301, upInherited, true},
      {U'a', upLatin, true},
      {0x0378, upunKnown, true},
      {U'a', upunKnown, false},
      {0x1E900, upunKnown, true},  // Adlam: no property of its own
      {U'a', upInBasicLatin, true},
      {0x0080, upInBasicLatin, false},
      {0xE0080, upInBasicLatin, false},
      {0x10000, upInBasicLatin, false},
      {U'あ', upInHiragana, true},
      {U'ア', upInHiragana, false},
      {0x20000, upInCJKUnifiedIdeographsExtensionB, true},
  };
  for (const auto& [codePoint, property, member] : cases) {
    EXPECT_EQ(IsUnicodeProperty(codePoint, property), member)
        << Hex(codePoint) << " " << GetUnicodePropertyName(property);
  }
}

// The cases cover one- to four-byte forms, an embedded NUL and a surrogate pair joined into one
// code point. Each unpaired surrogate, leading or trailing, becomes EF BF BD (U+FFFD), so a
// reversed pair gives two of them.
TEST(REToUtf8, EncodesEveryLengthAndReplacesLoneSurrogates) {
  const struct {
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {u"\u00E9\u07FF", "\xC3\xA9\xDF\xBF"},
      {u"あ\uFFFF", "\xE3\x81\x82\xEF\xBF\xBF"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {std::u16string{0xD800}, "\xEF\xBF\xBD"},
      {std::u16string{0xDC00, u'a'},
       "\xEF\xBF\xBD"
       "a"},
      {std::u16string{u'a', 0xD83D}, "a\xEF\xBF\xBD"},
      {std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [text, utf8] : cases) EXPECT_EQ(REToUtf8(text), utf8);
}

}  // namespace
}  // namespace gleanory::test
