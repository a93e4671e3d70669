#include "harvest/ResultFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CsvReader.h"
#include "TempDir.h"
#include "site/CodePage.h"

namespace gleanory {
namespace {

const std::string kColumnNamesUtf8[13] = {"ID",
                                          "質問内容",
                                          "ベストアンサー",
                                          "質問日時",
                                          "ベストアンサー回答日時",
                                          "閲覧数",
                                          "回答数",
                                          "カテゴリ",
                                          "質問者ID",
                                          "ベストアンサー回答者ID",
                                          "質問者プロフィールページ",
                                          "回答者プロフィールページ",
                                          "ページURL"};

// The column names in code page 932, as a CSV reader should see them.
std::vector<std::string> ColumnNames() {
  std::vector<std::string> names;
  for (const std::string& name : kColumnNamesUtf8) names.push_back(UTF8ToAnsi(name));
  return names;
}

const std::string kRightQuote = "\x81\x68";  // "”"

QuestionRecord SampleRecord() {
  QuestionRecord record;
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = "v" + std::to_string(i + 1);
  return record;
}

TEST(ResultFileTest, HeaderMatchesTheColumnNames) {
  std::string expected;
  for (const std::string& name : ColumnNames()) expected += "\"" + name + "\",";
  expected.pop_back();
  EXPECT_EQ(kResultHeader, expected);
  EXPECT_EQ(kResultHeader.substr(0, 15),
            "\"ID\",\"\x8E\xBF\x96\xE2\x93\xE0\x97\x65\"");  // "ID","質問内容"
}

TEST(ResultFileTest, DecodeEntities) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"", ""},
      {"a &amp; b", "a & b"},
      {"&AMP;&Nbsp;&GT;&lt;&#39;&QUOT;", "& ><'" + kRightQuote},
      {"&amp;quot;x&amp;quot;", kRightQuote + "x" + kRightQuote},
      {"&amp;amp;", "&amp;"},  // one pass: a doubly escaped "&" stays escaped once
      {"&amp;lt;b&amp;gt;", "<b>"},
      {"&#x27;&#039;&copy;&", "&#x27;&#039;&copy;&"},  // other references stay
      {"\x83\x62&QUOT;", "\x83\x62" + kRightQuote},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeEntities(c.text), c.expected) << c.text;
}

TEST(ResultFileTest, RecordLineQuotesEveryValueAndEndsInComma) {
  QuestionRecord record;
  record.front() = "123";
  record.back() = "https://q/123";
  EXPECT_EQ(
      FormatResultRecord(record),
      "\"123\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"https://q/123\",\r\n");
  record[1] = "say \"hi\"&amp;quot;";
  EXPECT_EQ(FormatResultRecord(record), "\"123\",\"say \"\"hi\"\"" + kRightQuote +
                                            "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                                            "\"https://q/123\",\r\n");
}

TEST(ResultFileTest, FileBytes) {
  test::TempDir dir;
  const auto path = dir / "result.csv";
  {
    ResultFile file;
    ASSERT_TRUE(file.Open(path));
    file.WriteHeader();
  }
  EXPECT_EQ(test::ReadFileBytes(path), kResultHeader + "\r\n");

  QuestionRecord record;
  record.front() = "q1";
  record.back() = "u";
  ResultFile file;
  ASSERT_TRUE(file.Open(path));  // an existing file is emptied
  EXPECT_TRUE(file.IsOpen());
  file.WriteHeader();
  file.AppendResultRecord(record);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(test::ReadFileBytes(path),
            kResultHeader +
                "\r\n\"q1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"u\",\r\n");
}

TEST(ResultFileTest, OpenFailsWhenTheFileCannotBeCreated) {
  test::TempDir dir;
  ResultFile file;
  EXPECT_FALSE(file.Open(dir / "missing" / "result.csv"));
  EXPECT_FALSE(file.IsOpen());
  file.WriteHeader();  // does nothing on a closed file
  file.AppendResultRecord(SampleRecord());
  EXPECT_TRUE(file.Close());
}

// A full disk is reported, never taken for a written file: by the write that
// the system refuses, or by Close for the last buffered bytes.
TEST(ResultFileTest, AFullDiskIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ResultFile small;
  ASSERT_TRUE(small.Open("/dev/full"));
  small.WriteHeader();
  EXPECT_FALSE(small.Close());

  ResultFile large;
  ASSERT_TRUE(large.Open("/dev/full"));
  QuestionRecord record = SampleRecord();
  record[1] = std::string(1 << 16, 'x');
  EXPECT_THROW(large.AppendResultRecord(record), std::runtime_error);
}

// A UTF-8 file: byte-order mark, the same header, quoting and line ends,
// and every character of the page.
TEST(ResultFileTest, Utf8FileKeepsEveryCharacterBehindAByteOrderMark) {
  QuestionRecord record = SampleRecord();
  record[1] = UTF8ToCarriedAnsi("猫😀〜, \"箱\" &quot;");
  test::TempDir dir;
  const auto path = dir / "result.csv";
  ResultFile file;
  ASSERT_TRUE(file.Open(path, ResultEncoding::kUtf8));
  EXPECT_EQ(file.Encoding(), ResultEncoding::kUtf8);
  file.WriteHeader();
  file.AppendResultRecord(record);
  file.Close();

  const std::string bytes = test::ReadFileBytes(path);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(bytes.substr(3, bytes.find("\r\n") - 3), AnsiToUTF8(kResultHeader));
  EXPECT_EQ(bytes.substr(bytes.find("\r\n") + 2),
            "\"v1\",\"猫😀〜, \"\"箱\"\" ”\",\"v3\",\"v4\",\"v5\",\"v6\",\"v7\",\"v8\",\"v9\","
            "\"v10\",\"v11\",\"v12\",\"v13\",\r\n");
  const auto rows = test::ReadCsvWithPython(path, true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0],
            std::vector<std::string>(std::begin(kColumnNamesUtf8), std::end(kColumnNamesUtf8)));
  ASSERT_EQ(rows[1].size(), 14u);
  EXPECT_EQ(rows[1][1], "猫😀〜, \"箱\" ”");
}

TEST(ResultFileTest, CsvReaderSeesThirteenValuesPerRecord) {
  QuestionRecord tricky = SampleRecord();
  tricky[1] = "one, two,three";
  tricky[2] = "he said &amp;quot;yes&amp;quot;";
  tricky[3] = "a \"quoted\" word, and \"";
  tricky[4] = "\x83\x5C\x83\x62 <br> \x89\x7B\x97\x97";  // ソッ <br> 閲覧
  tricky[7] = "A &gt; B &GT; C";

  test::TempDir dir;
  const auto path = dir / "result.csv";
  ResultFile file;
  ASSERT_TRUE(file.Open(path));
  file.WriteHeader();
  file.AppendResultRecord(SampleRecord());
  file.AppendResultRecord(tricky);
  file.Close();

  const auto rows = test::ReadCsvWithPython(path);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], ColumnNames());
  for (std::size_t r = 1; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 14u) << r;
    EXPECT_EQ(rows[r][13], "");
    EXPECT_EQ(rows[r][0], "v1");
    EXPECT_EQ(rows[r][12], "v13");
  }
  EXPECT_EQ(rows[1][5], "v6");
  EXPECT_EQ(rows[2][1], "one, two,three");
  EXPECT_EQ(rows[2][2], "he said " + kRightQuote + "yes" + kRightQuote);
  EXPECT_EQ(rows[2][3], "a \"quoted\" word, and \"");
  EXPECT_EQ(rows[2][4], "\x83\x5C\x83\x62 <br> \x89\x7B\x97\x97");
  EXPECT_EQ(rows[2][7], "A > B > C");
}

}  // namespace
}  // namespace gleanory
