#include "harvest/QuestionPage.h"

#include <algorithm>
#include <filesystem>

#include "harvest/PageMatch.h"
#include "harvest/QuestionPagePatterns.h"
#include "harvest/TMyThread.h"
#include "site/CodePage.h"
#include "site/Download.h"
#include "site/Markup.h"
#include "site/TextOps.h"

namespace gleanory {
namespace {

using namespace question_page;

// Code page 932 texts of the clean-up steps.
struct PageTexts {
  std::string supplementHeading = UTF8ToAnsi(">補足</span></div>");
  std::string supplementMark = UTF8ToAnsi(">[補足]");
  std::string views = UTF8ToAnsi("閲覧");
  std::string topCrumb = UTF8ToAnsi("Pondioトップ > ");
  std::string directoryCrumb = UTF8ToAnsi("カテゴリ一覧 > ");
};

const PageTexts& Texts() {
  static const PageTexts texts;
  return texts;
}

enum Column {
  kId = 0,
  kQuestion,
  kBestAnswer,
  kQuestionDate,
  kAnswerDate,
  kViews,
  kAnswers,
  kCategory,
  kAskerId,
  kAnswererId,
  kAskerProfile,
  kAnswererProfile,
  kPageAddress,
};

bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

// Whether a line holds the attribute id="root". A Boyer-Moore-Horspool
// search: markup lines are full of i's, at each of which a plain search
// would stop.
bool ContainsRootId(std::string_view line) {
  static constexpr std::string_view kRootId = "id=\"root\"";
  static const std::boyer_moore_horspool_searcher searcher(kRootId.begin(), kRootId.end());
  return std::search(line.begin(), line.end(), searcher) != line.end();
}

std::string TrimStripped(std::string_view text) {
  return Trim(StripTags(text));
}

// The image address of a text: from "<img src=" in `tail` up to its first
// "?", with the tag opening removed and double quotes turned into blanks;
// empty when `tail` holds no "?".
std::string ImageAddress(std::string_view tail) {
  const std::size_t q = Find(tail, "?");
  if (q == 0) return {};
  std::string address = ReplaceAllIgnoreCase(tail.substr(0, q - 1), "<img src=", "");
  address = ReplaceAllIgnoreCase(address, "\"", " ");
  return Trim(address);
}

// Tags stripped, "&amp;" and the line markers turned back, at most two
// trailing "<br>" dropped, and the image address appended.
std::string FinishText(std::string_view text, const std::string& image) {
  std::string a = TrimStripped(text);
  a = ReplaceAllIgnoreCase(a, "&amp;", "&");
  a = ReplaceAllIgnoreCase(a, "[br]", "<br>");
  for (int dropped = 0; dropped < 2 && a.size() >= 4 && a.ends_with("<br>"); ++dropped)
    a.resize(a.size() - 4);
  if (!image.empty()) a += "<br>" + image;
  return Trim(a);
}

std::string QuestionText(const std::u16string& page) {
  std::string a = WholeMatch(kQuestionText, page);
  if (a.empty()) a = WholeMatch(kQuestionTextAlt, page);
  std::string image;
  if (const std::size_t k = Find(a, "<img src="); k > 0)
    image = ImageAddress(std::string_view(a).substr(k - 1));
  a = ReplaceAllIgnoreCase(a, "<button ", " ");
  a = ReplaceAllIgnoreCase(a, Texts().supplementHeading, Texts().supplementMark);
  return FinishText(a, image);
}

std::string BestAnswerText(const std::u16string& page) {
  std::string a = WholeMatch(kBestAnswerText, page);
  if (a.empty()) a = WholeMatch(kBestAnswerTextAlt, page);
  std::string image;
  if (const std::size_t k = Find(a, "<img src="); k > 0) {
    image = ImageAddress(std::string_view(a).substr(k - 1));
    a.resize(k - 1);
  }
  return FinishText(a, image);
}

// The address between the first "http" of the match and the next double quote.
std::string ProfileAddress(std::u16string_view pattern, const std::u16string& page) {
  const std::string v = WholeMatch(pattern, page);
  const std::size_t k = Find(v, "http");
  if (k == 0) return {};
  const std::string_view tail = std::string_view(v).substr(k - 1);
  const std::size_t q = Find(tail, "\"");
  return q == 0 ? std::string() : Trim(tail.substr(0, q - 1));
}

std::string CategoryPath(const std::u16string& page) {
  std::string v = WholeMatch(kBreadcrumb, page);
  if (v.empty()) return {};
  v = ReplaceAllIgnoreCase(v, "</a>", " > ");
  v = TrimStripped(v);
  v = ReplaceAllIgnoreCase(v, Texts().topCrumb, "");
  v = ReplaceAllIgnoreCase(v, Texts().directoryCrumb, "");
  if (v.ends_with('>')) v.pop_back();
  return Trim(v);
}

std::string BestAnswererId(const std::u16string& page) {
  const std::string v = WholeMatch(kBestAnswerer, page);
  std::string id;
  if (const std::size_t k = Find(v, "<a href="); k > 0)
    id = TrimStripped(std::string_view(v).substr(k - 1));
  if (id.empty()) {
    const std::string head = WholeMatch(kBestAnswererAlt, page);
    if (!head.empty()) id = TrimStripped(head);
  }
  return id;
}

}  // namespace

std::string QuestionPageAddress(std::string_view questionHost, std::string_view key) {
  std::string address = "https://";
  address.append(questionHost).append("/qa/question_detail/").append(key);
  return address;
}

std::string AssemblePageText(const std::vector<std::string>& lines, ResultEncoding encoding) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The loaded lines are still UTF-8: a plain byte search.
    if (StartsWith(Trim(lines[i]), "<di") && ContainsRootId(lines[i])) {
      for (std::size_t j = i; j + 1 < lines.size(); ++j) {
        const std::string line = Trim(lines[j]);
        if (StartsWith(line, "<sc")) break;
        if (!text.empty()) text += "[BR]";
        text += encoding == ResultEncoding::kUtf8 ? UTF8ToCarriedAnsi(line) : UTF8ToAnsi(line);
      }
    }
  }
  return text;
}

QuestionRecord ExtractQuestionValues(const std::string& pageText) {
  QuestionRecord record;
  if (pageText.empty()) return record;
  const std::u16string page = AnsiToUTF16(pageText);

  record[kQuestion] = QuestionText(page);

  const bool bestAnswer = !WholeMatch(kBestAnswerHeading, page).empty();
  if (bestAnswer) record[kBestAnswer] = BestAnswerText(page);

  // A best answer is kept only together with its date.
  const auto dates = WholeMatches(kDate, page, 2);
  if (!dates.empty() && !dates[0].empty()) record[kQuestionDate] = TrimStripped(dates[0]);
  if (dates.size() > 1 && !dates[1].empty() && bestAnswer)
    record[kAnswerDate] = TrimStripped(dates[1]);
  else
    record[kBestAnswer].clear();

  if (std::string v = WholeMatch(kViewCount, page); !v.empty())
    record[kViews] = Trim(ReplaceAllIgnoreCase(TrimStripped(v), Texts().views, ""));
  if (const std::string v = WholeMatch(kAnswerCount, page); !v.empty())
    record[kAnswers] = TrimStripped(v);

  record[kCategory] = CategoryPath(page);
  if (const std::string v = WholeMatch(kAsker, page); !v.empty())
    record[kAskerId] = TrimStripped(v);
  if (bestAnswer) record[kAnswererId] = BestAnswererId(page);
  record[kAskerProfile] = ProfileAddress(kAskerProfileLink, page);
  if (bestAnswer) record[kAnswererProfile] = ProfileAddress(kAnswererProfileLink, page);
  return record;
}

void ReadQuestionPage(TMyThread& worker, const std::string& key) {
  // The stop request is looked at once, before the download: a question is
  // either left out or written whole, never as a record cut where the
  // request came in.
  if (worker.Terminated()) return;
  const std::string address = QuestionPageAddress(worker.Site().questionHost, key);
  const std::filesystem::path pageFile = worker.DownloadPath();
  worker.Download(address);
  worker.Pause(worker.Site().questionPagePauseMs);
  // A failed download leaves no file behind, so an earlier page is never
  // taken for this one.
  const std::vector<std::string> lines = LoadLines(pageFile);
  const std::string pageText = AssemblePageText(lines, worker.State().CsvFile.Encoding());

  QuestionRecord record = ExtractQuestionValues(pageText);
  record[kId] = key;
  record[kPageAddress] = address;
  worker.State().CsvFile.AppendResultRecord(record);
  worker.RecordWritten();
}

}  // namespace gleanory
