#include "site/TextOps.h"

#include <gtest/gtest.h>

#include <string>

namespace gleanory {
namespace {

// Code page 932 characters whose second byte is an ASCII character.
const std::string kSo = "\x83\x5C";   // "ソ", second byte "\"
const std::string kTsu = "\x83\x62";  // "ッ", second byte "b"
const std::string kI = "\x83\x42";    // "ィ", second byte "B"

TEST(TextOpsTest, LeadBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(byte)), lead) << byte;
  }
}

TEST(TextOpsTest, TrimRemovesCodesUpTo32AtBothEnds) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {std::string("\0\x01 ab c\x1F\x20", 8), "ab c"},
      {"\t" + kSo + " " + kTsu + "\r\n", kSo + " " + kTsu},
      {"\x7F"
       "a\x7F",
       "\x7F"
       "a\x7F"},  // DEL is above 32
  };
  for (const Case& c : cases) EXPECT_EQ(Trim(c.text), c.expected) << c.text;
}

TEST(TextOpsTest, FindNeverStartsInsideDoubleByteCharacter) {
  struct Case {
    std::string text, piece;
    std::size_t expected;
  };
  const Case cases[] = {
      {"abcabc", "bc", 2},
      {"abc", "", 0},
      {"", "a", 0},
      {"abc", "abcd", 0},
      {"abc", "B", 0},               // letter case counts
      {kSo, "\\", 0},                // only the second byte of "ソ"
      {kSo + "x\\", "\\", 4},        // the real backslash after it
      {kTsu + "b", "b", 3},          // skips the "b" inside "ッ"
      {"a" + kTsu + kTsu, kTsu, 2},  // whole characters are found
      {"\x83" + kTsu, kTsu, 0},      // "\x83\x83" is one character, "\x62" the next
      {"x\x83", "\x83", 2},          // a lead byte at the end stands alone
      {"\x83<b>", "<", 2},           // a lead byte without a valid second byte
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.text, c.piece), c.expected) << c.text;
}

TEST(TextOpsTest, ReplaceAllIgnoresCaseButNotDoubleByteCharacters) {
  struct Case {
    std::string text, from, to, expected;
  };
  const Case cases[] = {
      {"a&AMP;b&amp;c&Amp;", "&amp;", "&", "a&b&c&"},
      {"aaa", "aa", "x", "xa"},
      {"abc", "", "x", "abc"},
      {"", "a", "x", ""},
      {"ABC", "b", "", "AC"},
      {kTsu + "b" + kI + "B", "b", "-", kTsu + "-" + kI + "-"},  // trail bytes untouched
      {kSo + "\\", "\\", "/", kSo + "/"},
      {"\x83\x41", "\x83", "x", "\x83\x41"},  // a lead byte alone never ends inside "ア"
      {"\x83\x62"
       "B",
       "bb", "x",
       "\x83\x62"
       "B"},  // never across a character's end
      {kTsu + "X" + kTsu, kTsu + "x", "=", "=" + kTsu},
      {"\x82\xA0\x82\xA0", "\x82\xA0", "a", "aa"},  // double-byte pieces compared exactly
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceAllIgnoreCase(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
}

}  // namespace
}  // namespace gleanory
