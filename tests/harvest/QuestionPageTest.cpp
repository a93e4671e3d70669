#include "harvest/QuestionPage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "HarvestTestSupport.h"
#include "site/CodePage.h"
#include "site/Download.h"

namespace gleanory {
namespace {

using test::Cp932;
using test::SiteFixture;
using test::Utf8;

const std::array<const char*, 13> kColumnNames = {
    "ID",          "question", "best answer", "question date", "answer date",   "views",
    "answers",     "category", "asker",       "answerer",      "asker profile", "answerer profile",
    "page address"};

std::string PageTextOf(const std::string& fixture) {
  return AssemblePageText(LoadLines(SiteFixture(fixture)));
}

struct ExtractionCase {
  const char* fixture;
  std::array<const char*, 13> expected;  // UTF-8; ID and page address stay empty
};

class ExtractionTest : public ::testing::TestWithParam<ExtractionCase> {};

TEST_P(ExtractionTest, EveryValueIsTakenExactly) {
  const QuestionRecord record = ExtractQuestionValues(PageTextOf(GetParam().fixture));
  for (std::size_t column = 0; column < record.size(); ++column)
    EXPECT_EQ(Utf8(record[column]), GetParam().expected[column]) << kColumnNames[column];
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ExtractionTest,
    ::testing::Values(
        // All ten values, a supplement, an image address with a query in both
        // texts, "&amp;" decoded, "&quot;" left for the result file.
        ExtractionCase{"question-full.html",
                       {"",
                        "猫はなぜ箱に入るのですか？<br>教えてください & "
                        "よろしく。<br>[補足]段ボールが好きです。"
                        "<br>https://img.example/cat.jpg",
                        "箱は安心するからです。<br>狭い所が好き&quot;なのです。<br>https://"
                        "img.example/ans.png",
                        "2024/5/9 12:34", "2024/5/10 08:00", "1,024", "3",
                        "暮らしと生活ガイド > ペット > 猫", "ねこ好きさん", "いぬ好き",
                        "https://127.0.0.1/user/asker_1", "https://127.0.0.1/user/answerer_2", ""}},
        // No best-answer heading: every best-answer value stays empty,
        // though the page has another answer with its date and profile.
        ExtractionCase{"question-no-best.html",
                       {"", "犬の散歩は何回ですか？", "", "2023/1/2 03:04", "", "12", "1",
                        "ペット > 犬", "質問者3", "", "https://127.0.0.1/user/asker_3", "", ""}},
        // Best answer without its date: its text is dropped, but the
        // answerer (from the fallback heading) and profile are still taken.
        ExtractionCase{"question-best-no-date.html",
                       {"", "インコは話しますか？", "", "2022/12/31 23:59", "", "", "2", "",
                        "質問者5", "非表示の回答者", "https://127.0.0.1/user/asker_5",
                        "https://127.0.0.1/user/answerer_6", ""}},
        // Capital letters in the markup, a question text ending in three line
        // breaks (one kept), an image without a query (not added), a value
        // spanning two lines (keeps the marker), a breadcrumb ending in a
        // link, and a last line that is never read.
        ExtractionCase{"question-edge.html",
                       {"", "空行が続く質問です。<br>", "", "2021/7/7 07:07", "", "", "0",
                        "趣味 > 手芸", "上の行[BR]下の行", "", "", "", ""}}));

TEST(ExtractionTest, EmptyPageTextGivesEmptyValues) {
  for (const std::string& value : ExtractQuestionValues("")) EXPECT_EQ(value, "");
}

TEST(AssemblePageTextTest, JoinsTheBodyLinesUpToTheScript) {
  const std::vector<std::string> lines = {
      "<html>", "  <div id=\"root\">a  ", "\t<p>\xE7\x8C\xAB</p>",
      "",       "<script>x</script>",     "<p>after</p>",
      "end"};
  EXPECT_EQ(AssemblePageText(lines), "<div id=\"root\">a[BR]<p>" + Cp932("猫") + "</p>[BR]");
}

TEST(AssemblePageTextTest, TheLastLineIsNeverTakenAndEveryBodyStartAddsABlock) {
  const std::vector<std::string> lines = {"<div id=\"root\">1", "<sc>", "<div id=\"root\">2", "3"};
  EXPECT_EQ(AssemblePageText(lines), "<div id=\"root\">1[BR]<div id=\"root\">2");
  EXPECT_EQ(AssemblePageText({"<div id=\"root\">only"}), "");
  EXPECT_EQ(AssemblePageText({"<DIV id=\"root\">", "x"}), "");
  // A UTF-8 byte that would lead a double-byte character does not hide the marker.
  EXPECT_EQ(AssemblePageText({"<div title=ぁid=\"root\">", "x"}),
            Cp932("<div title=ぁid=\"root\">"));
}

TEST(AssemblePageTextTest, ForAUtf8FileTheLinesAreCarried) {
  const std::vector<std::string> lines = {"<div id=\"root\">", "<p>猫😀〜</p>", "end"};
  EXPECT_EQ(AssemblePageText(lines, ResultEncoding::kUtf8),
            "<div id=\"root\">[BR]" + UTF8ToCarriedAnsi("<p>猫😀〜</p>"));
  EXPECT_EQ(AssemblePageText(lines), "<div id=\"root\">[BR]" + Cp932("<p>猫?〜</p>"));
}

TEST(QuestionPageAddressTest, JoinsHostPathAndKey) {
  EXPECT_EQ(QuestionPageAddress("detail.example", "q123"),
            "https://detail.example/qa/question_detail/q123");
}

}  // namespace
}  // namespace gleanory
