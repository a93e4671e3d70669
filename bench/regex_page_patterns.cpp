// The harvest's page patterns on a large synthetic question page and result
// page, our engine against PCRE2 (16-bit), run by its interpreter and by its
// JIT, on the same UTF-16 text.
//
// Benchmarks per pattern, named <engine>/<page>.<pattern>:
//   ours/...                the harvest's way: a fresh TQuilRegExp, compile,
//                           Exec, ExecNext until it fails, group 0 read each time
//   ours_compiled_once/...  one TQuilRegExp compiled before the loop, then the
//                           same Exec / ExecNext / group 0 loop
//   pcre2/...               pcre2_compile (PCRE2_CASELESS | PCRE2_UTF), then
//                           pcre2_match from the end of each match, every match
//                           copied out, everything freed again
//   pcre2_jit/...           the same with pcre2_jit_compile after the compile
// Before any timing, both engines must find the same matches on every
// pattern; otherwise the program stops with the difference.
// scripts/bench_regex_table.py turns the JSON output into a table.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

#include "bench/BenchCompare.h"
#include "bench/BenchPcre2.h"
#include "harvest/QuestionPagePatterns.h"
#include "harvest/SearchPagePatterns.h"
#include "regex/QuilRegExpW.h"

namespace {

using namespace gleanory;
using bench::Pcre2Pattern;

// Both PCRE2 runs compile every pattern with these flags, and the check in main compares their
// matches with our engine's before anything is timed; UCP is not set here, unlike the class and
// extended benchmarks.
constexpr uint32_t kPcre2Options = PCRE2_CASELESS | PCRE2_UTF;

// Converts through ICU's UnicodeString and copies its UTF-16 buffer out, so the result owns its
// text; the length is passed as int32_t, as ICU's StringPiece takes it.
std::u16string ToUtf16(std::string_view utf8) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return std::u16string(text.getBuffer(), text.getBuffer() + text.length());
}

// toUTF8String appends to its argument, so out starts empty here and holds only this text's UTF-8.
std::string ToUtf8(const std::u16string& utf16) {
  std::string out;
  icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(out);
  return out;
}

// Targets in UTF-16 units for the repeated part of each page (side-column cards, result entries).
// The build loops stop at the first piece that brings the running total to the target or past it,
// so each page ends up somewhat longer than its target, plus its fixed markup.
constexpr std::size_t kQuestionPageUnits = 200000;
constexpr std::size_t kResultPageUnits = 300000;

// Cycled by index modulo kTitleCount, so neighbouring cards and entries carry different Japanese
// titles and the text is not one string repeated.
const char* const kTitles[] = {
    "Windows 11の更新後に音が出なくなりました",
    "約束の時間に遅れそうな時の連絡方法について",
    "エクセルで重複した行を削除する方法を教えてください",
    "中古のノートパソコンを買うときの注意点は？",
    "約3年使ったスマホのバッテリー交換はお得ですか",
    "Wi-Fiが頻繁に切れる原因と対策",
    "プリンターのインクが認識されません",
    "写真をクラウドに自動でバックアップしたい",
};
// Element count of kTitles, computed from the array so that adding a title needs no other change.
constexpr std::size_t kTitleCount = sizeof(kTitles) / sizeof(kTitles[0]);

// A "related question" card of the question page's side column: markup much
// like the page's own, without any of the pieces the patterns start with.
std::string RelatedQuestionCard(std::size_t i) {
  // A distinct question number per card, e.g. i = 2 gives 13300000000 + 15838 = 13300015838; the
  // 7919 step spreads the numbers apart.
  const std::string n = std::to_string(13300000000 + i * 7919);
  // Answer counts cycle through 1 to 9 (i % 9 + 1) and view counts through 0 to 4999 (i * 37 %
  // 5000), so the digits vary from card to card.
  return R"(<li class="ClapLv3List_Pondio-List__ListItem__y_P8W"><div class="ClapLv2ListItem_Pondio-ListItem__3j6RB">)"
         R"(<a href="https://detail.pondio.vexlo.co.jp/qa/question_detail/q)" +
         n + R"(" data-cl-params="_cl_vmodule:rel;_cl_link:ttl;_cl_position:)" + std::to_string(i) +
         R"(;"><p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">)" +
         kTitles[i % kTitleCount] +
         R"(</p></a><div class="ClapLv1Meta_Pondio-Meta__2uF7t"><span itemProp="name" class="ClapLv1Meta_Pondio-Meta__Item__2uF7t">回答 )" +
         std::to_string(i % 9 + 1) +
         R"(件</span><span class="ClapLv1Meta_Pondio-Meta__Item__2uF7t">閲覧 )" +
         std::to_string(i * 37 % 5000) + R"(</span></div></div></li>[BR])";
}

// The question itself, its answers and the breadcrumb: every piece that the
// question-page patterns look for, once, at the end of the page.
const char* const kQuestionBlock =
    R"(<div class="ClapLv1Breadcrumb_Pondio-Breadcrumb__1x7Nq"><ul itemscope="" itemType="https://schema.org/BreadcrumbList" class="ClapLv1Breadcrumb_Pondio-Breadcrumb__List__2mQ8s">)"
    R"(<li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/"><span itemProp="name">Pondioトップ</span></a></li>)"
    R"(<li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/category"><span itemProp="name">カテゴリ一覧</span></a></li>)"
    R"(<li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/category/2078297616"><span itemProp="name">パソコン</span></a></li></ul></div>[BR])"
    R"(<div class="ClapLv3QuestionDetail_Pondio-QuestionDetail__1aB2c"><div class="ClapLv2QuestionItem_Pondio-QuestionItem__3mN4p">)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Head__2a8eZ"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ">)"
    R"(<a href="https://pondio.vexlo.co.jp/user/1a2b3c4d5e" data-cl-params="_cl_link:usr_nm;_cl_position:0;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">tak********さん</p></a>)"
    R"(<div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemProp="dateCreated" dateTime="2024-03-02T10:15:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/2 10:15</p></div></div></div>)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Body__4dE5f"><h1 class="ClapLv1Heading_Pondio-Heading__3Sy2q">Windows 11が起動しません</h1></div>)"
    R"(<div><div class="ClapLv2QuestionItem_Pondio-QuestionItem__Text__1RtQa"><p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">Windows 11のパソコンが起動しません。</p>[BR])"
    R"(<p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">電源ランプは点きます。</p>)"
    R"(<div class="ClapLv1TextBlock_Pondio-TextBlock__Supplement__2xk4T"><span class="ClapLv1TextBlock_Pondio-TextBlock__Label__1qYw3">補足</span></div>)"
    R"(<p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">セーフモードも試しました。</p></div>)"
    R"(<button type="button" class="ClapLv1ClapButton_Pondio-ClapButton__3mGhq"><span>共感した</span></button>)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Meta__3kP2x"><span itemProp="answerCount" class="ClapLv1Meta_Pondio-Meta__Count__1sD4w">2</span>)"
    R"(<span class="ClapLv1Meta_Pondio-Meta__Item__2uF7t"><!-- -->1,234<!-- -->閲覧</span></div></div></div>[BR])"
    R"(<div class="ClapLv3AnswerList_Pondio-AnswerList__5gH6i"><div class="ClapLv2AnswerItem_Pondio-AnswerItem__2Ycq4">)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__Best__1pQ2r"><div><h2 class="ClapLv1Heading_Pondio-Heading__3Sy2q">ベストアンサー</h2></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__1Hx9b"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ">)"
    R"(<a href="https://pondio.vexlo.co.jp/user/9z8y7x6w5v" data-cl-params="_cl_link:usr_nm;_cl_position:1;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">pc_helper_99さん</p></a>)"
    R"(<div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemProp="dateCreated" dateTime="2024-03-02T11:40:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/2 11:40</p></div></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemBody__6jK7l"><h2 style="width:100%" class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">放電してから[BR]起動してみてください。)"
    R"(<img src="https://pondio-pctr.c.vimg.jp/a/9f8e7d6c.jpg?w=300" alt="画像" class="ClapLv1ImagePosted_Pondio-ImagePosted__Image__3fT6K"/></h2></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__2Ycq4">)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__1Hx9b"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ">)"
    R"(<a href="https://pondio.vexlo.co.jp/user/5u4t3s2r1q" data-cl-params="_cl_link:usr_nm;_cl_position:2;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">mac_fan_2010さん</p></a>)"
    R"(<div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemProp="dateCreated" dateTime="2024-03-03T08:05:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/3 8:05</p></div></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemBody__6jK7l"><h3 style="width:100%" class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">メモリの差し直しも有効です。</h3></div></div>)"
    R"(</div></div></div></div>)";

// The joined body block of a question page with a long side column.
std::u16string BuildQuestionPage() {
  // The page is built in UTF-8 and converted once at the end; only the running unit count converts
  // each card on its own.
  std::string page = R"(<div id="root"><div class="Layout_Pondio-Layout__2Xq7Y">[BR])";
  page +=
      R"(<div class="ClapLv3SideColumn_Pondio-SideColumn__8pQ9r"><ul class="ClapLv3List_Pondio-List__1dpJz">)";
  // units counts the cards' UTF-16 length, not the UTF-8 bytes of page, because the target is in
  // the units the engines search; the wrapper markup before and after is not counted.
  for (std::size_t i = 0, units = 0; units < kQuestionPageUnits; ++i) {
    const std::string card = RelatedQuestionCard(i);
    // Converting the card again here is the only way the loop measures UTF-16 units, since
    // Japanese titles take more UTF-8 bytes than UTF-16 units.
    units += ToUtf16(card).size();
    page += card;
  }
  page += "</ul></div>[BR]";
  // The question block comes once, after every card, so a pattern has to scan the whole side
  // column before it reaches its first real match.
  page += kQuestionBlock;
  return ToUtf16(page);
}

// One entry of the result list.
std::string ResultEntry(std::size_t i) {
  // Appended, not prefixed: GCC 12 at -O3 warns falsely (-Wrestrict) on a
  // one-character literal put before a string.
  std::string key = "q";
  // A distinct key per entry, e.g. i = 1 gives "q11000104729"; the same key appears in the link
  // and in the cid parameter.
  key += std::to_string(11000000000 + i * 104729);
  // The entry's title is kTitles[i % 8] and its snippet joins the titles at i + 3 and i + 5 with
  // "。", so the title and snippet of one entry are never the same text.
  return R"(<li class="ClapLv3List_Pondio-List__ListItem__y_P8W"><div class="ClapLv2ListItem_Pondio-ListItem__3j6RB">)"
         R"(<h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a href="https://detail.pondio.vexlo.co.jp/qa/question_detail/)" +
         key + R"(" data-cl-params="_cl_vmodule:qa;_cl_link:ttl;_cl_position:)" +
         std::to_string(i + 1) + ";cid:" + key + R"(;">)" + kTitles[i % kTitleCount] +
         R"(</a></h3><p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">)" +
         kTitles[(i + 3) % kTitleCount] + "。" + kTitles[(i + 5) % kTitleCount] +
         R"(…</p><p class="ClapLv1Meta_Pondio-Meta__2uF7t">回答<!-- -->)" +
         std::to_string(i % 9 + 1) + R"(<!-- -->件</p></div></li>)";
}

// The page line of a result page: navigation, the count, then the entries.
std::u16string BuildResultPage() {
  // Fixed head of the result page, with the heading and the count paragraph; the entries follow
  // it, so the count appears once, near the start.
  std::string page =
      R"(</script><div id="__next"><div class="Layout_Pondio-Layout__2Xq7Y"><main class="Layout_Pondio-Layout__Main__1kHq4">)"
      R"(<h2 class="ClapLv1Heading_Pondio-Heading__3Sy2q">「<!-- -->起動しない<!-- -->」の検索結果</h2>)"
      R"(<p class="Pagination_pagination__result__3cS8m">約<!-- -->12,345<!-- -->件</p>)"
      R"(<ul class="ClapLv3List_Pondio-List__1dpJz">)";
  // Same stopping rule as the question page: entries are appended until their UTF-16 units reach
  // kResultPageUnits.
  for (std::size_t i = 0, units = 0; units < kResultPageUnits; ++i) {
    const std::string entry = ResultEntry(i);
    units += ToUtf16(entry).size();
    page += entry;
  }
  page += "</ul></main></div></div>";
  return ToUtf16(page);
}

// One benchmarked pattern; onResultPage picks which synthetic page it runs on, in the check and in
// the four benchmarks alike.
struct PagePattern {
  const char* key;
  std::u16string_view pattern;
  bool onResultPage;
};

// The harvest's own patterns, so that the figures are those of its searches.
const PagePattern kPatterns[] = {
    {"result.count_approx", search_page::kCountText, true},
    {"result.count_paragraph", search_page::kCountTextAlt, true},
    {"result.entry", search_page::kQuestionEntry, true},
    {"question.text", question_page::kQuestionText, false},
    {"question.text_no_button", question_page::kQuestionTextAlt, false},
    {"question.best_answer_heading", question_page::kBestAnswerHeading, false},
    {"question.best_answer_image", question_page::kBestAnswerText, false},
    {"question.best_answer_text", question_page::kBestAnswerTextAlt, false},
    {"question.date_created", question_page::kDate, false},
    {"question.view_count", question_page::kViewCount, false},
    {"question.answer_count", question_page::kAnswerCount, false},
    {"question.breadcrumb", question_page::kBreadcrumb, false},
    {"question.asker", question_page::kAsker, false},
    {"question.best_answerer", question_page::kBestAnswerer, false},
    {"question.answerer_head", question_page::kBestAnswererAlt, false},
    {"question.asker_profile", question_page::kAskerProfileLink, false},
    {"question.answerer_profile", question_page::kAnswererProfileLink, false},
};

// Exec, then ExecNext until it fails, handing each whole match to `take`.
template <typename Take>
void EachOurMatch(TQuilRegExp& re, const std::u16string& subject, Take take) {
  // Exec starts a search over the subject and ExecNext continues after the previous match; the
  // loop ends at the first call that finds nothing, so an empty subject or a pattern without
  // matches calls take zero times.
  for (bool found = re.Exec(subject); found; found = re.ExecNext()) {
    // Group 0 is the whole match; its text is read on every match, so the cost of getting the
    // match out is part of what is measured.
    take(re.Groups().GetItems(0).GetStrings());
  }
}

// Our matches as texts, on a fresh object set up as the timed benchmarks set it up (option 0 on),
// with no Compile call of its own.
std::vector<std::u16string> OurMatches(const std::u16string& pattern,
                                       const std::u16string& subject) {
  TQuilRegExp re;
  re.SetExpression(pattern);
  re.SetOptions(0, true);
  std::vector<std::u16string> matches;
  // The lambda takes each match by value and moves it into the vector, so no further copy is made.
  EachOurMatch(re, subject, [&](std::u16string m) { matches.push_back(std::move(m)); });
  return matches;
}

// PCRE2's matches as texts, each copied out of the subject by substr from the start and length
// that EachMatch reports.
std::vector<std::u16string> Pcre2Matches(const std::u16string& pattern,
                                         const std::u16string& subject) {
  Pcre2Pattern re(pattern, kPcre2Options);
  std::vector<std::u16string> matches;
  re.EachMatch(subject, [&](std::size_t start, std::size_t length) {
    matches.push_back(subject.substr(start, length));
  });
  return matches;
}

// Keeps error output short: texts up to 240 UTF-8 bytes are printed whole, longer ones as their
// first 120 bytes, " ... ", and their last 120 bytes.
std::string Shortened(const std::u16string& text) {
  const std::string utf8 = ToUtf8(text);
  return utf8.size() <= 240 ? utf8 : utf8.substr(0, 120) + " ... " + utf8.substr(utf8.size() - 120);
}

// Both engines must agree on every match; returns false after printing the
// first difference.
bool SameMatches(const PagePattern& p, const std::u16string& pattern,
                 const std::u16string& subject) {
  // Matches are compared by text and order only, not by position, so two engines that find equal
  // texts at different places would pass.
  const std::vector<std::u16string> ours = OurMatches(pattern, subject);
  const std::vector<std::u16string> theirs = Pcre2Matches(pattern, subject);
  // No match from either engine means the page lacks what the pattern seeks, and a timing would
  // measure a scan with no matches, so this counts as a failure too.
  if (ours.empty() && theirs.empty()) {
    std::fprintf(stderr, "%s: no match on the synthetic page; the page is missing its anchors\n",
                 p.key);
    return false;
  }
  // Runs to the longer list, so a missing match counts as a difference. E.g. ours has 3 matches
  // and PCRE2 4, the first three equal: i = 3 fails, "match 4" is printed, and ours shows
  // "(none)".
  for (std::size_t i = 0; i < ours.size() || i < theirs.size(); ++i) {
    if (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) continue;
    std::fprintf(stderr,
                 "%s: the engines differ (ours %zu matches, PCRE2 %zu matches)\n"
                 "  pattern: %s\n  first difference at match %zu\n  ours:  %s\n  PCRE2: %s\n",
                 p.key, ours.size(), theirs.size(), ToUtf8(std::u16string(p.pattern)).c_str(),
                 i + 1, i < ours.size() ? Shortened(ours[i]).c_str() : "(none)",
                 i < theirs.size() ? Shortened(theirs[i]).c_str() : "(none)");
    return false;
  }
  return true;
}

// Shared by all four engines so their figures compare: bytes processed is iterations × UTF-16
// units × 2 bytes, and the match count is the one from the last iteration.
void Report(benchmark::State& state, const PagePattern& p, const std::u16string& subject,
            std::size_t matches) {
  state.SetLabel(ToUtf8(std::u16string(p.pattern)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(subject.size() * sizeof(char16_t)));
  state.counters["matches"] = static_cast<double>(matches);
}

// Counts every match of `re` on `subject`, reading each whole match.
std::size_t CountOurMatches(TQuilRegExp& re, const std::u16string& subject) {
  // DoNotOptimize keeps each copied match from being discarded by the optimizer, so the copy stays
  // in the timed work.
  std::size_t matches = 0;
  EachOurMatch(re, subject, [&](std::u16string m) {
    benchmark::DoNotOptimize(m);
    ++matches;
  });
  return matches;
}

// Each iteration builds and configures a fresh TQuilRegExp, so whatever per-object setup the
// search needs is timed with every pass.
void Ours(benchmark::State& state, const PagePattern& p, const std::u16string& pattern,
          const std::u16string* subject) {
  std::size_t matches = 0;
  for (auto _ : state) {
    TQuilRegExp re;
    re.SetExpression(pattern);
    re.SetOptions(0, true);
    matches = CountOurMatches(re, *subject);
  }
  Report(state, p, *subject, matches);
}

// Compile runs once before the loop, so only the searching and group reads are timed; the
// difference from Ours shows the per-iteration setup cost.
void OursCompiledOnce(benchmark::State& state, const PagePattern& p, const std::u16string& pattern,
                      const std::u16string* subject) {
  TQuilRegExp re;
  re.SetExpression(pattern);
  re.SetOptions(0, true);
  re.Compile();
  std::size_t matches = 0;
  for (auto _ : state) matches = CountOurMatches(re, *subject);
  Report(state, p, *subject, matches);
}

// The Pcre2Pattern is built inside the loop and lives for one iteration only, so compiling (and
// JIT compiling when matcher is Jit) is timed with every pass; matches is reset each pass so it
// holds the last pass's count.
void Pcre2(benchmark::State& state, const PagePattern& p, const std::u16string& pattern,
           const std::u16string* subject, bench::Pcre2Matcher matcher) {
  std::size_t matches = 0;
  for (auto _ : state) {
    Pcre2Pattern re(pattern, kPcre2Options, matcher);
    matches = 0;
    re.EachMatch(*subject, [&](std::size_t start, std::size_t length) {
      std::u16string m = subject->substr(start, length);
      benchmark::DoNotOptimize(m);
      ++matches;
    });
  }
  Report(state, p, *subject, matches);
}

// Registers four benchmarks per pattern under the names <engine>/<key>. The arguments are stored
// with each benchmark, and the subject goes in as a pointer, so the page must outlive the run.
void RegisterPattern(const PagePattern& p, const std::u16string* subject) {
  // The view is copied into an owned string, which every registered benchmark receives as its
  // pattern.
  const std::u16string pattern(p.pattern);
  const std::string key = p.key;
  benchmark::RegisterBenchmark(("ours/" + key).c_str(), Ours, p, pattern, subject);
  benchmark::RegisterBenchmark(("ours_compiled_once/" + key).c_str(), OursCompiledOnce, p, pattern,
                               subject);
  benchmark::RegisterBenchmark(("pcre2/" + key).c_str(), Pcre2, p, pattern, subject,
                               bench::Pcre2Matcher::Interpreter);
  benchmark::RegisterBenchmark(("pcre2_jit/" + key).c_str(), Pcre2, p, pattern, subject,
                               bench::Pcre2Matcher::Jit);
}

}  // namespace

int main(int argc, char** argv) {
  // Static so that the pages outlive main's registration and stay valid for every benchmark that
  // holds a pointer to one of them.
  static const std::u16string questionPage = BuildQuestionPage();
  static const std::u16string resultPage = BuildResultPage();
  std::fprintf(stderr, "question page: %zu UTF-16 units, result page: %zu UTF-16 units\n",
               questionPage.size(), resultPage.size());

  // Conversions and pattern compilation during the checks may throw; any std::exception stops the
  // program with exit code 1 before any timing.
  try {
    for (const PagePattern& p : kPatterns) {
      // Each pattern's check and its benchmarks use the same page, chosen by onResultPage.
      const std::u16string& subject = p.onResultPage ? resultPage : questionPage;
      // The first pattern whose engines disagree ends the program; patterns already registered are
      // not run either, since main returns before RunBenchmarks.
      if (!SameMatches(p, std::u16string(p.pattern), subject)) return 1;
      RegisterPattern(p, &subject);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "checking the patterns failed: %s\n", e.what());
    return 1;
  }

  return bench::RunBenchmarks(argc, argv);
}
