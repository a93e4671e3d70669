/*
 * Works through one category's search: WalkSearchResults downloads the result page, and
 * FindResultPageLine picks out the line that carries the results. ReadResultCount reads the
 * reported total from that line, and QuestionEntries and QuestionKey pull out each question's key.
 * Each key is checked against the seen-question register on the main thread, and only unseen
 * questions go to ReadQuestionPage. State passes between steps through the worker's WorkerState:
 * PageKey must be set before CheckSeenQuestion runs, and AlreadySeen is read after it. ResultCount
 * and ResultTotal drive both the progress display and the end of the walk.
 */
#include "harvest/SearchWalk.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "harvest/PageMatch.h"
#include "harvest/ProgressSteps.h"
#include "harvest/QuestionPage.h"
#include "harvest/SearchPagePatterns.h"
#include "harvest/SearchQuery.h"
#include "harvest/TMyThread.h"
#include "site/CodePage.h"
#include "site/Download.h"
#include "site/Markup.h"
#include "site/TextOps.h"

namespace gleanory {
namespace {

using namespace search_page;

// The whole text as a decimal integer; 0 when it is not one.
int ParseCount(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A partial parse is refused: "12a" stops at 'a' and gives 0, and a number too large for int
  // sets an error and gives 0 as well.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

}  // namespace

std::string FindResultPageLine(const std::vector<std::string>& lines,
                               const std::function<bool()>& stopRequested) {
  for (const std::string& line : lines) {
    // The loaded lines are still UTF-8: plain byte comparisons.
    const std::string trimmed = Trim(line);
    // Index 1 of the trimmed text, so the line must have at least four bytes. The "<script" test
    // looks at the untrimmed line.
    if (trimmed.size() >= 4 && trimmed.compare(1, 3, "/sc") == 0 &&
        line.find("<script") != std::string::npos)
      return UTF8ToAnsi(trimmed);
    // Checked only after a line that did not match, so a match is returned even when a stop was
    // requested.
    if (stopRequested()) break;
  }
  return {};
}

int ReadResultCount(const std::string& pageText) {
  // Converted to UTF-16 for the patterns. WholeMatch gives back code page 932 text, which is
  // compared with the converted markers below.
  const std::u16string page = AnsiToUTF16(pageText);
  std::string count = WholeMatch(kCountText, page);
  // The alternative pattern is tried only when the first finds nothing.
  if (count.empty()) count = WholeMatch(kCountTextAlt, page);
  if (count.empty()) return 0;
  // Static, so each marker is converted only once.
  static const std::string about = UTF8ToAnsi("約");
  static const std::string items = UTF8ToAnsi("件");
  // For example "<b>約1,234件</b>" loses its tags, both markers and the comma and becomes "1234",
  // which parses to 1234. A space left between the digits and a marker would make ParseCount
  // return 0.
  count = Trim(StripTags(count));
  count = ReplaceAllIgnoreCase(count, about, "");
  count = ReplaceAllIgnoreCase(count, items, "");
  count = ReplaceAllIgnoreCase(count, "<!-- -->", "");
  count = ReplaceAllIgnoreCase(count, ",", "");
  return ParseCount(count);
}

std::vector<std::string> QuestionEntries(const std::string& pageText) {
  return WholeMatches(kQuestionEntry, AnsiToUTF16(pageText),
                      std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> QuestionKey(const std::string& entry) {
  // Find returns a 1-based position, with 0 for none. For "x cid:ab12;y" it returns 3, and the
  // tail is "cid:ab12;y". The ';' in it is at 9, so the first eight characters "cid:ab12" are
  // kept, and removing "cid:" gives "ab12".
  const std::size_t start = Find(entry, "cid:");
  if (start == 0) return std::nullopt;
  const std::string_view tail = std::string_view(entry).substr(start - 1);
  const std::size_t end = Find(tail, ";");
  if (end == 0) return std::nullopt;
  return ReplaceAllIgnoreCase(tail.substr(0, end - 1), "cid:", "");
}

void WalkSearchResults(TMyThread& worker, const std::string& query) {
  WorkerState& state = worker.State();
  // Reset before the download, so a walk that ends early shows no count left from the category
  // before.
  state.ResultTotal = 0;
  state.ResultCount = 0;
  // The return value is not checked here. A failed transfer is counted by the worker and leaves
  // this page without a matching line, which ends the walk below.
  worker.Download(SearchAddress(worker.Site().mainHost, query));
  worker.Pause(worker.Site().resultPagePauseMs);

  const auto stopRequested = [&worker] { return worker.Terminated(); };
  const std::string pageText = FindResultPageLine(LoadLines(worker.DownloadPath()), stopRequested);
  if (!pageText.empty()) state.ResultTotal = ReadResultCount(pageText);
  // With no results or a stop request, the progress text is still shown once so that it reflects
  // this category.
  if (state.ResultTotal < 1 || worker.Terminated()) {
    worker.Synchronize([&] { ShowProgressText(state, worker.Host()); });
    return;
  }

  std::vector<std::string> keys;
  for (const std::string& entry : QuestionEntries(pageText))
    if (auto key = QuestionKey(entry)) keys.push_back(std::move(*key));
  // The bar measures the questions that this walk visits: those of the page,
  // at most as many as the site reports (it reports more than one page lists).
  const int planned = std::min(state.ResultTotal, static_cast<int>(keys.size()));
  for (const std::string& key : keys) {
    // ResultCount grows before the progress text is shown, so the first question reads as 1.
    ++state.ResultCount;
    worker.Synchronize([&] { ShowProgressText(state, worker.Host()); });
    // CheckSeenQuestion reads PageKey and sets AlreadySeen on the main thread, so PageKey must be
    // written before that step.
    state.PageKey = key;
    worker.Synchronize([&] { CheckSeenQuestion(state, worker.Database()); });
    if (!state.AlreadySeen) ReadQuestionPage(worker, key);
    // Checked after the page reader, so a stop leaves the bar where it was.
    if (worker.Terminated()) return;
    worker.Synchronize([&] {
      ShowBarProgress(worker.Host(), worker.TaskbarReady(), state.CategoriesDone, state.ResultCount,
                      planned);
    });
    // Ends the walk once the reported total is reached, even when the page lists more entries.
    if (state.ResultCount >= state.ResultTotal) return;
  }
}

}  // namespace gleanory
