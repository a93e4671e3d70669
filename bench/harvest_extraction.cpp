// Extraction of one question page of about 200 KB: the test site's full
// question page with other answers added until it reaches that size.
//
//   BM_ReadQuestionPage     the harvest's whole work on the downloaded file:
//                           lines read, body block assembled and converted,
//                           every value F1 to F10 taken and cleaned
//   BM_PagePatternsOurs     only the fourteen page patterns, first match
//                           each, through our engine (fresh object each)
//   BM_PagePatternsPcre2    the same fourteen patterns through PCRE2-16
//                           (caseless, interpreter), the baseline
// Before timing, the large page must give the same values as the small one.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harvest/PageMatch.h"
#include "harvest/QuestionPage.h"
#include "harvest/QuestionPagePatterns.h"
#include "site/CodePage.h"
#include "site/Download.h"

namespace {

using namespace gleanory;

constexpr std::size_t kPageBytes = 200 * 1024;

const std::filesystem::path kFixture = std::filesystem::path(__FILE__).parent_path().parent_path() /
                                       "tests" / "fixtures" / "site" / "question-full.html";

std::string OtherAnswer(int n) {
  const std::string id = std::to_string(n);
  return "<div class=\"ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__a" + id +
         "\"><div><a href=\"https://127.0.0.1/user/u_" + id +
         "\" data-cl-params=\"_cl_link:usr_nm;_cl_position:" + id + "\">回答者" + id +
         "</a></div></div></div>\n"
         "<h3 style=\"width:100%\"><p>うちの猫も箱が大好きです。狭いところにいると落ち着くようで、"
         "段ボールを置いておくとすぐに入ります。</p></h3></div></div>\n"
         "<div class=\"ClapLv2AnswerItem_Pondio-AnswerItem__Info__f" +
         id +
         "\"><p itemProp=\"dateCreated\" class=\"d\">2024/5/11 10:00</p></div><button "
         "type=\"button\">参考になる</button>\n";
}

// The fixture's lines with other answers after the best answer's date.
std::vector<std::string> LargePageLines() {
  const std::vector<std::string> small = LoadLines(kFixture);
  std::size_t bytes = 0;
  for (const std::string& line : small) bytes += line.size() + 1;
  std::vector<std::string> lines;
  for (const std::string& line : small) {
    lines.push_back(line);
    if (line.find("2024/5/10 08:00") == std::string::npos) continue;
    for (int n = 3; bytes < kPageBytes; ++n) {
      const std::string answer = OtherAnswer(n);
      std::size_t start = 0;
      for (std::size_t end; (end = answer.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(answer.substr(start, end - start));
      bytes += answer.size();
    }
  }
  return lines;
}

QuestionRecord Extract(const std::vector<std::string>& lines) {
  return ExtractQuestionValues(AssemblePageText(lines));
}

const std::vector<std::string>& PageLines() {
  static const std::vector<std::string> lines = [] {
    auto large = LargePageLines();
    if (Extract(large) != Extract(LoadLines(kFixture))) {
      std::fprintf(stderr, "the large page does not give the values of the small one\n");
      std::exit(1);
    }
    return large;
  }();
  return lines;
}

const std::u16string& PageText() {
  static const std::u16string text = AnsiToUTF16(AssemblePageText(PageLines()));
  return text;
}

void BM_ReadQuestionPage(benchmark::State& state) {
  const auto& lines = PageLines();
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + 1;
  for (auto _ : state) benchmark::DoNotOptimize(Extract(lines));
  state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadQuestionPage)->Unit(benchmark::kMillisecond);

void BM_PagePatternsOurs(benchmark::State& state) {
  const std::u16string& text = PageText();
  for (auto _ : state)
    for (const auto pattern : question_page::kAllPatterns)
      benchmark::DoNotOptimize(WholeMatch(pattern, text));
}
BENCHMARK(BM_PagePatternsOurs)->Unit(benchmark::kMillisecond);

void BM_PagePatternsPcre2(benchmark::State& state) {
  const std::u16string& text = PageText();
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  for (auto _ : state) {
    for (const auto pattern : question_page::kAllPatterns) {
      int error = 0;
      PCRE2_SIZE offset = 0;
      pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                       PCRE2_CASELESS | PCRE2_UTF, &error, &offset, nullptr);
      pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
      if (pcre2_match(code, subject, text.size(), 0, 0, match, nullptr) > 0) {
        const PCRE2_SIZE* range = pcre2_get_ovector_pointer(match);
        benchmark::DoNotOptimize(
            UTF16ToAnsi(std::u16string_view(text).substr(range[0], range[1] - range[0])));
      }
      pcre2_match_data_free(match);
      pcre2_code_free(code);
    }
  }
}
BENCHMARK(BM_PagePatternsPcre2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
