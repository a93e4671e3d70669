#include "harvest/ResultFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CsvReader.h"
#include "HarvestTestSupport.h"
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
    file.Commit();
  }
  EXPECT_EQ(test::ReadFileBytes(path), kResultHeader + "\r\n");

  QuestionRecord record;
  record.front() = "q1";
  record.back() = "u";
  ResultFile file;
  ASSERT_TRUE(file.Open(path));  // an existing file is replaced
  EXPECT_TRUE(file.IsOpen());
  file.WriteHeader();
  file.AppendResultRecord(record);
  file.Commit();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(test::ReadFileBytes(path),
            kResultHeader +
                "\r\n\"q1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"u\",\r\n");
  EXPECT_EQ(test::FileNames(dir.path()), std::vector<std::string>{"result.csv"});
}

// Lines go to a temporary file beside the chosen one, each as soon as it is
// written; the chosen file changes only when the lines are put in place.
TEST(ResultFileTest, LinesReachTheTemporaryFileAtOnceAndReplaceTheFileOnCommit) {
  test::TempDir dir;
  const auto path = dir / "result.csv";
  test::WriteFileBytes(path, "old");
  const mode_t umaskBefore = umask(022);
  ResultFile file;
  ASSERT_TRUE(file.Open(path));
  umask(umaskBefore);
  const std::filesystem::path temporary = file.TemporaryPath();
  EXPECT_EQ(temporary.parent_path(), dir.path());
  EXPECT_EQ(temporary.filename().string().rfind("result.csv.", 0), 0u) << temporary;
  EXPECT_EQ(temporary.extension(), ".part");
  file.WriteHeader();
  EXPECT_EQ(test::ReadFileBytes(temporary), kResultHeader + "\r\n");
  EXPECT_FALSE(file.HasRecords());
  file.AppendResultRecord(SampleRecord());
  EXPECT_TRUE(file.HasRecords());
  const std::string lines = kResultHeader + "\r\n" + FormatResultRecord(SampleRecord());
  EXPECT_EQ(test::ReadFileBytes(temporary), lines);
  EXPECT_EQ(test::ReadFileBytes(path), "old");

  file.Commit();
  EXPECT_EQ(test::ReadFileBytes(path), lines);
  EXPECT_FALSE(std::filesystem::exists(temporary));
  // A new file's permissions, as the user's umask gives them.
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

// Discard, and Salvage without a record, leave the chosen file as it was;
// Salvage with a record puts the lines in place, and nothing is written
// after it. A file neither committed nor salvaged is discarded.
TEST(ResultFileTest, DiscardAndSalvageKeepTheOldFileUnlessRecordsWereWritten) {
  test::TempDir dir;
  const auto path = dir / "result.csv";
  struct Case {
    const char* name;
    bool record;
    std::function<void(ResultFile&)> end;
    bool replaced;
  };
  const Case cases[] = {
      {"discard", true, [](ResultFile& file) { file.Discard(); }, false},
      {"salvage without a record", false, [](ResultFile& file) { file.Salvage(); }, false},
      {"salvage with a record", true, [](ResultFile& file) { file.Salvage(); }, true},
      {"neither", true, nullptr, false},
  };
  for (const Case& c : cases) {
    test::WriteFileBytes(path, "old");
    {
      ResultFile file;
      ASSERT_TRUE(file.Open(path));
      file.WriteHeader();
      if (c.record) file.AppendResultRecord(SampleRecord());
      if (c.end) {
        c.end(file);
        file.AppendResultRecord(SampleRecord());  // after the end: written nowhere
        file.Commit();                            // after the end: does nothing
      }
    }
    const std::string lines = kResultHeader + "\r\n" + FormatResultRecord(SampleRecord());
    EXPECT_EQ(test::ReadFileBytes(path), c.replaced ? lines : "old") << c.name;
    EXPECT_EQ(test::FileNames(dir.path()), std::vector<std::string>{"result.csv"}) << c.name;
  }
}

TEST(ResultFileTest, OpenFailsWhenTheFileCannotBeCreated) {
  test::TempDir dir;
  ResultFile file;
  EXPECT_FALSE(file.Open(dir / "missing" / "result.csv"));
  EXPECT_FALSE(file.IsOpen());
  file.WriteHeader();  // does nothing on a closed file
  file.AppendResultRecord(SampleRecord());
  EXPECT_NO_THROW(file.Commit());
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// A full disk is reported by the write that the system refuses, never
// taken for a written file; the chosen file stays as it was.
TEST(ResultFileTest, AFullDiskIsReported) {
  test::TempDir dir;
  const auto path = dir / "result.csv";
  test::WriteFileBytes(path, "old");
  ResultFile file;
  ASSERT_TRUE(file.Open(path));
  {
    const test::FileSizeLimit full(16);
    EXPECT_THROW(file.WriteHeader(), std::runtime_error);
  }
  file.Discard();
  EXPECT_EQ(test::ReadFileBytes(path), "old");
}

// A result file that cannot be put in place names the temporary file that
// keeps its lines.
TEST(ResultFileTest, ACommitThatFailsNamesTheTemporaryFile) {
  test::TempDir dir;
  const auto path = dir / "result.csv";
  ResultFile file;
  ASSERT_TRUE(file.Open(path));
  file.WriteHeader();
  const std::filesystem::path temporary = file.TemporaryPath();
  std::filesystem::create_directories(path / "inside");  // a folder in the way
  try {
    file.Commit();
    ADD_FAILURE() << "the commit did not fail";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(temporary.string()), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(test::ReadFileBytes(temporary), kResultHeader + "\r\n");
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
  file.Commit();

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
  file.Commit();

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
