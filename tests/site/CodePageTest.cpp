#include "site/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace gleanory {
namespace {

// Source literals are UTF-8; expected code page 932 text is written as bytes.
struct Case {
  std::string utf8, expected;
};

TEST(CodePageTest, UTF8ToAnsi) {
  const Case cases[] = {
      {"", ""},
      {"plain ASCII <a href=\"x\">~\\</a>", "plain ASCII <a href=\"x\">~\\</a>"},
      {"閲覧", "\x89\x7B\x97\x97"},
      {"a😀b", "a?b"},                                  // outside the BMP: one "?"
      {"\xE3\x81", "?"},                               // cut off
      {"x\xFFy\xC0\xAFz", "x?y??z"},                   // malformed bytes, overlong form
      {"\xED\xA0\x80", "???"},                         // an encoded surrogate is malformed
      {"か\xE3\x82\x99", "\x82\xAA"},                  // か + combining voiced mark -> が
      {"ウ\xE3\x82\x99", "\x83\x94"},                  // ウ + combining voiced mark -> ヴ
      {"\xE3\x82\x99", "?"},                           // a mark with nothing to join stays apart
      {"e\xCC\x81", "?"},                              // é, which code page 932 lacks
      {"\xE2\x84\xA6", "?"},                           // OHM SIGN is not made GREEK OMEGA
      {"\xEF\xA4\xA9", "\xFA\xE0"},                    // a compatibility ideograph stays itself
      {"～∥－―", "\x81\x60\x81\x61\x81\x7C\x81\x5C"},  // Windows' own mappings
      {"①ⅰ纊", "\x87\x40\xFA\x40\xFA\x5C"},            // NEC and IBM extensions
      {"\xEE\x80\x80", "\xF0\x40"},                    // user-defined area
      {"〜‖−—", "\x81\x60\x81\x61\x81\x7C\x81\x5C"},   // look-alikes
      {"¢£¬¥", "\x81\x91\x81\x92\x81\xCA\x5C"},
      {"©", "?"},
      {"a\x1A\x1C\x7F"
       "b",
       "a\x1A\x1C\x7F"
       "b"},  // control codes map to themselves
  };
  for (const Case& c : cases) EXPECT_EQ(UTF8ToAnsi(c.utf8, 0), c.expected) << c.utf8;
}

TEST(CodePageTest, StrictUTF8ToAnsi) {
  const Case cases[] = {
      {"", ""},
      {"ASCII only", "ASCII only"},
      {"閲覧数 1,234", "\x89\x7B\x97\x97\x90\x94 1,234"},
      {"か\xE3\x82\x99", "\x82\xA9?"},        // no composition
      {"〜", "\x81\x60"},                     // look-alikes as in the lenient conversion
      {"a😀b", ""},                            // four-byte form
      {"line \xE3\x81", ""},                  // cut-off three-byte form
      {"line \xC3", ""},                      // cut-off two-byte form
      {"\xE3\x41\x82", ""},                   // a second byte that is not a continuation byte
      {"\xC3\xA9\xE3\x81\x82", "?\x82\xA0"},  // é has no code page 932 form
      {"\x1A\x1C\x7F", "\x1A\x1C\x7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(StrictUTF8ToAnsi(c.utf8), c.expected) << c.utf8;
}

TEST(CodePageTest, StrictAndLenientAgreeOnCleanJapanese) {
  const std::string line = "<h3>家電、AV機器 ～ カメラ（デジタル）</h3>";
  EXPECT_EQ(StrictUTF8ToAnsi(line), UTF8ToAnsi(line));
  EXPECT_FALSE(StrictUTF8ToAnsi(line).empty());
}

TEST(CodePageTest, AnsiRoundTrips) {
  const std::string ansi =
      "ID \x8E\xBF\x96\xE2 \x81\x60\x5C ~ \x87\x40\xFA\x40";  // ID 質問 ～\ ~ ①ⅰ
  EXPECT_EQ(AnsiToUTF8(ansi), "ID 質問 ～\\ ~ ①ⅰ");
  EXPECT_EQ(AnsiToUTF16(ansi), u"ID 質問 ～\\ ~ ①ⅰ");
  EXPECT_EQ(UTF16ToAnsi(AnsiToUTF16(ansi)), ansi);
  EXPECT_EQ(AnsiToUTF16("\x1A\x1C\x7F"), u"\x1A\x1C\x7F");  // control codes map to themselves
  EXPECT_EQ(AnsiToUTF8("\x1A\x1C\x7F"), "\x1A\x1C\x7F");
  EXPECT_EQ(AnsiToUTF8(""), "");
  EXPECT_EQ(AnsiToUTF16(""), u"");
}

TEST(CodePageTest, UTF16ToAnsiSubstitutesMissingCharacters) {
  EXPECT_EQ(UTF16ToAnsi(u"a\U0001F600b"), "a?b");
  EXPECT_EQ(UTF16ToAnsi(std::u16string(u"x") + char16_t{0xD800} + u"y"), "x?y");  // lone surrogate
  EXPECT_EQ(UTF16ToAnsi(std::u16string(u"x") + char16_t{0xDC00}), "x?");
  EXPECT_EQ(UTF16ToAnsi(u"\u301C"), "\x81\x60");
}

// Carried text gives back every character; what code page 932 holds
// exactly keeps its ordinary bytes.
TEST(CodePageTest, CarriedTextKeepsEveryCharacter) {
  const std::string texts[] = {
      "",
      "plain <a href=\"x\">~\\</a>",
      "閲覧 ～∥－― ①ⅰ纊",
      "a😀b〜c‖−—",  // outside the BMP; look-alikes only in code page 932
      "¢£¬¥©é",
      "e\xCC\x81 か\xE3\x82\x99",              // combining marks stay apart
      "\xEE\x80\x80\xEE\x83\xBF\xEE\x82\x80",  // U+E000, U+E0FF, U+E080: the carrier's range
      "\xEE\x84\x80",                          // U+E100, next to it
      "\xF4\x8F\xBF\xBF",                      // U+10FFFF
      "a\x1A\x1C\x7F"
      "b",
  };
  for (const std::string& text : texts)
    EXPECT_EQ(CarriedAnsiToUTF8(UTF8ToCarriedAnsi(text)), text) << text;
  EXPECT_EQ(UTF8ToCarriedAnsi("閲覧 ～①"), UTF8ToAnsi("閲覧 ～①"));
  EXPECT_EQ(AnsiToUTF16(UTF8ToCarriedAnsi("x😀")), u"x\uE000\uE087\uE0EC\uE080");
  EXPECT_EQ(CarriedAnsiToUTF8(UTF8ToCarriedAnsi("\xE3\x81")), "\xEF\xBF\xBD");  // cut off: U+FFFD
  // A mark without its three digits is an ordinary character.
  EXPECT_EQ(CarriedAnsiToUTF8("x\xF0\x40\xF0\xC1y"), "x\xEE\x80\x80\xEE\x82\x80y");
}

TEST(CodePageTest, WorksOnSeveralThreads) {
  std::string results[2];
  std::thread workers[2];
  for (int i = 0; i < 2; ++i) {
    workers[i] = std::thread([&results, i] {
      for (int k = 0; k < 200; ++k) results[i] = UTF8ToAnsi("閲覧〜😀");
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::string& result : results) EXPECT_EQ(result, "\x89\x7B\x97\x97\x81\x60?");
}

}  // namespace
}  // namespace gleanory
