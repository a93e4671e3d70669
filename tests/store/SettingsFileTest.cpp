/*
 * Checks the settings file reader and writer against bytes seeded into a fresh temporary folder
 * for each test. Covers lookups with defaults, letter case, line ends and blanks, the byte limit
 * on values, in-place rewriting, rejected values and names, and integer and date parsing. Each
 * test seeds bytes through Given, calls SettingsFile, and compares results or the file's exact
 * bytes, so any change to the written layout, such as CRLF line ends, shows up here.
 */
#include "store/SettingsFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "TempDir.h"
#include "store/StoreError.h"

namespace gleanory {
namespace {

using namespace std::chrono_literals;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// dir_ is declared before file_, so it is constructed first; file_ builds its path from dir_, and
// swapping the two members would use a folder not yet made.
class SettingsFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  SettingsFile file_{dir_ / "qvd.ini"};

  void Given(const std::string& bytes) { WriteFileBytes(file_.path(), bytes); }
  std::string Bytes() const { return ReadFileBytes(file_.path()); }
  std::string Word() const { return file_.ReadString("Config", "Word", "default"); }
};

TEST(SettingsFilePathTest, IsQvdIniInTheDbFolderOfHome) {
  EXPECT_EQ(SettingsFilePath("/opt/gleanory"), std::filesystem::path("/opt/gleanory/db/qvd.ini"));
}

TEST_F(SettingsFileTest, AMissingFileReadsAsTheDefaults) {
  EXPECT_FALSE(file_.Exists());
  EXPECT_EQ(Word(), "default");
  EXPECT_EQ(file_.ReadInt("Config", "Sort", 7), 7);
}

// Keys of another section never leak into [Config], an empty value reads as empty rather than as
// the default, and a value that is not a number makes ReadInt return its default.
TEST_F(SettingsFileTest, AMissingSectionOrKeyReadsAsTheDefaultAnEmptyValueAsEmpty) {
  Given("[Other]\r\nWord=elsewhere\r\n[Config]\r\nSort=3\r\nWord=\r\n");
  EXPECT_TRUE(file_.Exists());
  EXPECT_EQ(file_.ReadString("Config", "TreeList", "none"), "none");
  EXPECT_EQ(file_.ReadString("Missing", "Word", "none"), "none");
  EXPECT_EQ(Word(), "");
  EXPECT_EQ(file_.ReadInt("Config", "Sort", 0), 3);
  EXPECT_EQ(file_.ReadInt("Config", "Word", 5), 5);
}

// Both spellings must read alike: the ';' line is skipped, names lose their surrounding spaces,
// the value loses its spaces and tab, and the last line may lack a line end.
TEST_F(SettingsFileTest, ReadsCrLfAndLfFilesWithBlanksAroundNamesAndValues) {
  for (const std::string& bytes :
       {std::string("; saved by hand\r\n[ Config ]\r\n  Word =  a b \t\r\nSort=2"),
        std::string("; saved by hand\n[ Config ]\n  Word =  a b \t\nSort=2\n")}) {
    Given(bytes);
    EXPECT_EQ(Word(), "a b");
    EXPECT_EQ(file_.ReadInt("Config", "Sort", 0), 2);
  }
}

// The write finds section and key whatever their case, keeps the section header as stored, and
// rewrites the key line with the spelling passed to WriteString.
TEST_F(SettingsFileTest, NamesMatchWithoutRegardToLetterCase) {
  Given("[CONFIG]\r\nword=x\r\n");
  EXPECT_EQ(Word(), "x");
  file_.WriteString("config", "WORD", "y");
  EXPECT_EQ(Bytes(), "[CONFIG]\r\nWORD=y\r\n");
}

TEST_F(SettingsFileTest, ANameWithDoubleByteCharactersMatchesByteForByte) {
  // "ア" is 83 41 and "メ" is 83 81 in code page 932; 41 would fold to 61.
  Given("[Config]\r\n\x83\x41=kana\r\n");
  EXPECT_EQ(file_.ReadString("Config", "\x83\x41", ""), "kana");
  EXPECT_EQ(file_.ReadString("Config", "\x83\x61", "none"), "none");
}

// Only the first [Config] counts, so Sort in the second one is never found and -5 comes back.
TEST_F(SettingsFileTest, ReadsOnlyTheFirstSectionAndKeyOfAName) {
  Given("[Config]\r\nWord=first\r\nWord=second\r\n[Config]\r\nWord=third\r\nSort=4\r\n");
  EXPECT_EQ(Word(), "first");
  EXPECT_EQ(file_.ReadInt("Config", "Sort", -5), -5);
}

TEST_F(SettingsFileTest, AValueIsCutAfterItsFirst2047Bytes) {
  // Bytes 0 to 2045 are '1', byte 2046 is '0' and byte 2047 is '1', so a read ending in '0' proves
  // the cut falls after exactly 2047 bytes, while the file keeps the whole value.
  const std::string longValue = std::string(2046, '1') + "01" + std::string(500, '0');
  file_.WriteString("Config", "TreeList", longValue);
  EXPECT_EQ(Bytes(), "[Config]\r\nTreeList=" + longValue + "\r\n");
  const std::string read = file_.ReadString("Config", "TreeList", "");
  EXPECT_EQ(read.size(), SettingsFile::kMaxValueBytes);
  EXPECT_EQ(read, longValue.substr(0, 2047));
  EXPECT_EQ(read.back(), '0');

  // The cut counts bytes: it may fall between the two bytes of a character.
  file_.WriteString("Config", "Word", std::string(2046, 'a') + "\x88\x9f");
  EXPECT_EQ(file_.ReadString("Config", "Word", ""), std::string(2046, 'a') + "\x88");
  file_.WriteString("Config", "Word", std::string(2047, 'a'));
  EXPECT_EQ(file_.ReadString("Config", "Word", ""), std::string(2047, 'a'));
}

TEST_F(SettingsFileTest, TheFirstWriteCreatesTheFileAndTheSection) {
  file_.WriteString("Config", "Word", "\x94\x4c");  // 猫 in code page 932
  file_.WriteInt("Config", "Sort", -1);
  EXPECT_EQ(Bytes(), "[Config]\r\nWord=\x94\x4c\r\nSort=-1\r\n");
  EXPECT_EQ(Word(), "\x94\x4c");
}

// The input uses LF and lacks a final line end; the rewrite turns every line end into CRLF, adds
// the new key after the section's last key but before its blank line, and appends the new section
// at the end.
TEST_F(SettingsFileTest, AWriteReplacesTheKeyInPlaceAndKeepsEveryOtherLine) {
  Given(
      "; Gleanory settings\n"
      "[Window]\n"
      "Left=10\n"
      "\n"
      "[Config]\n"
      "Word=old\n"
      "; keep me\n"
      "BeginTime=2010/05/06\n"
      "\n"
      "[Tail]\n"
      "x=1");
  file_.WriteString("Config", "Word", "new");
  file_.WriteInt("Config", "SelTime", 0);
  file_.WriteString("Fresh", "Key", "v");
  EXPECT_EQ(Bytes(),
            "; Gleanory settings\r\n"
            "[Window]\r\n"
            "Left=10\r\n"
            "\r\n"
            "[Config]\r\n"
            "Word=new\r\n"
            "; keep me\r\n"
            "BeginTime=2010/05/06\r\n"
            "SelTime=0\r\n"
            "\r\n"
            "[Tail]\r\n"
            "x=1\r\n"
            "[Fresh]\r\n"
            "Key=v\r\n");
}

// The missing db folder is not created, and line breaks or NUL in a value, '=' in a key, ']' in a
// section name or an empty key each throw and leave the file's bytes unchanged.
TEST_F(SettingsFileTest, AWriteThatCannotBeStoredThrowsAndLeavesTheFileAlone) {
  SettingsFile noFolder(dir_ / "db" / "qvd.ini");
  EXPECT_THROW(noFolder.WriteString("Config", "Word", "x"), StoreError);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "db"));

  Given("[Config]\r\nWord=kept\r\n");
  for (const std::string& value :
       {std::string("a\r\n[Other]"), std::string("a\nb"), std::string("a\0b", 3)})
    EXPECT_THROW(file_.WriteString("Config", "Word", value), StoreError);
  EXPECT_THROW(file_.WriteString("Config", "A=B", "x"), StoreError);
  EXPECT_THROW(file_.WriteString("Con]fig", "Word", "x"), StoreError);
  EXPECT_THROW(file_.WriteString("Config", "", "x"), StoreError);
  EXPECT_EQ(Bytes(), "[Config]\r\nWord=kept\r\n");
}

// 2147483648 is one past the largest 32-bit int, so overflow falls back to the default like any
// text that is not a whole decimal number.
TEST_F(SettingsFileTest, IntegersAreDecimalWithAnOptionalSign) {
  struct Case {
    const char* stored;
    int read;  // the default is 99
  };
  const Case cases[] = {
      {"12", 12},
      {"-1", -1},
      {"+3", 3},
      {" 7 ", 7},
      {"0", 0},
      {"", 99},
      {"abc", 99},
      {"12abc", 99},
      {"1 2", 99},
      {"+-1", 99},
      {"--1", 99},
      {"0x10", 99},
      {"2147483647", 2147483647},
      {"2147483648", 99},
  };
  for (const Case& c : cases) {
    Given(std::string("[Config]\r\nSort=") + c.stored + "\r\n");
    EXPECT_EQ(file_.ReadInt("Config", "Sort", 99), c.read) << '"' << c.stored << '"';
  }
}

// The year needs four digits, month and day one or two; the date must exist (2011 has no February
// 29), nothing may trail it, and formatting pads month and day to two digits.
TEST(SettingsDateTest, ParsesAndFormatsYearMonthDay) {
  using std::chrono::year_month_day;
  EXPECT_EQ(ParseSettingsDate("2004/01/01"), year_month_day(2004y / 1 / 1));
  EXPECT_EQ(ParseSettingsDate("2012/2/29"), year_month_day(2012y / 2 / 29));
  for (const char* bad : {"", "2004/01", "2004-01-01", "04/01/01", "2004/13/01", "2011/02/29",
                          "2004/01/01 ", "2004/001/01", "abcd/01/01"})
    EXPECT_EQ(ParseSettingsDate(bad), std::nullopt) << bad;
  EXPECT_EQ(FormatSettingsDate(2009y / 3 / 7), "2009/03/07");
  EXPECT_EQ(ParseSettingsDate(FormatSettingsDate(2026y / 12 / 13)),
            year_month_day(2026y / 12 / 13));
}

}  // namespace
}  // namespace gleanory
