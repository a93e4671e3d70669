/*
 * Runs a harvest on its own thread. Start launches Execute, which masks the stop signals and runs
 * RunHarvest. RunHarvest opens the result file, builds the run query once and calls
 * WalkSearchResults for each category item, with PrepareCategory adding that item's part to the
 * query. Any exception ends the run as errorText_. After the run, Execute sets RunResult, commits
 * or discards the result file, and then calls the host's end-of-run step. Steps that touch the
 * host or the register go through Synchronize, which runs them on the main thread and waits. The
 * worker shares RunFields with the starter through atomics.
 */
#include "harvest/TMyThread.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "harvest/ProgressSteps.h"
#include "harvest/SearchWalk.h"
#include "harvest/StopSignals.h"
#include "site/CodePage.h"
#include "site/Download.h"
#include "site/Markup.h"
#include "store/CategoryTree.h"

namespace gleanory {
namespace {

// An item of the category list as a decimal integer; -1 when it is not one.
int ParsePosition(const std::string& item) {
  int value = -1;
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
  // Only a whole decimal is accepted: "" and "3x" give -1, and so does "-1" itself, parsed as
  // written.
  if (item.empty() || error != std::errc() || end != item.data() + item.size()) return -1;
  return value;
}

DownloadOptions RunDownloadOptions(const SiteConfig& site) {
  DownloadOptions options;
  options.caFile = site.caFile;
  return options;
}

}  // namespace

// The downloader is built from setup_.site. This relies on setup_ being declared before
// downloader_, so that it has already been moved in when the downloader is built.
TMyThread::TMyThread(HarvestHost& host, RunFields& fields, HarvestSetup setup)
    : host_(host),
      fields_(fields),
      setup_(std::move(setup)),
      downloader_(RunDownloadOptions(setup_.site)) {}

TMyThread::~TMyThread() {
  if (thread_.joinable()) thread_.join();
}

void TMyThread::Start() {
  // A std::thread can be started only once per object, and a second Start would replace a joinable
  // thread.
  if (thread_.joinable()) throw std::logic_error("the harvest worker has been started already");
  thread_ = std::thread([this] { Execute(); });
}

bool TMyThread::Download(const std::string& url) {
  // Both counters feed Execute's test for a run that reached no page at all.
  ++downloadsTried_;
  const bool done = downloader_.Download(url, DownloadPath());
  if (done) ++downloadsDone_;
  return done;
}

void TMyThread::Synchronize(const std::function<void()>& step) {
  std::exception_ptr error;
  // The step's exception is caught on the main thread, so it does not escape through the host's
  // runner. It is thrown again on the worker once the step has finished.
  host_.RunOnMainThread([&] {
    try {
      step();
    } catch (...) {
      error = std::current_exception();
    }
  });
  if (error) std::rethrow_exception(error);
}

void TMyThread::SalvageResultFile() {
  state_.CsvFile.Salvage();
  std::error_code ignored;
  std::filesystem::remove(DownloadPath(), ignored);
}

void TMyThread::Execute() {
  // Keeps SIGINT, SIGTERM and SIGHUP on the front end's thread.
  BlockStopSignals();
  fields_.Running.store(true);
  fields_.RunResult.store(0);
  try {
    RunHarvest();
  } catch (const std::exception& error) {
    errorText_ = error.what();
  } catch (...) {
    errorText_ = "unexpected failure of the harvest run";
  }
  // Every download of the run failed: the site could not be reached.
  if (fields_.RunResult.load() == 0 && downloadsTried_ > 0 && downloadsDone_ == 0)
    fields_.RunResult.store(2);
  // Runs after errorText_ and RunResult are final, because FinishResultFile decides from both.
  FinishResultFile();

  std::error_code ignored;
  std::filesystem::remove(DownloadPath(), ignored);
  fields_.Running.store(false);
  try {
    // The last step, taken after Running is false. The starter may release this object in
    // response, so nothing follows it here.
    Synchronize([this] { host_.EndOfRun(); });
  } catch (...) {
    // The end-of-run step is the host's; a failure there cannot be reported
    // any further from this thread.
  }
}

void TMyThread::RunHarvest() {
  const SearchConditions& conditions = setup_.conditions;
  if (!state_.CsvFile.Open(conditions.OutputPath, conditions.OutputEncoding))
    throw std::runtime_error("cannot create the result file \"" + conditions.OutputPath +
                             "\": check that its folder exists and is writable");
  state_.CsvFile.WriteHeader();

  std::vector<std::string> items;
  // "-1" gives one item, which PrepareCategory treats as no category.
  SplitText(conditions.CategoryList, ",", items);
  if (!items.empty()) {
    state_.CategoryCount = static_cast<int>(items.size());
    state_.CategoriesDone = 0;
    Synchronize([this] { ResetProgress(state_, host_); });
    const std::string runQuery = BuildSearchQuery(conditions);
    // The bar shows whole categories only; the walk passes its own per-question counts.
    const auto showBar = [this] {
      ShowBarProgress(host_, fields_.TaskbarReady, state_.CategoriesDone, 0, 0);
    };
    for (const std::string& item : items) {
      Synchronize(showBar);
      WalkSearchResults(*this, PrepareCategory(item, runQuery));
      // The break comes before the increment, so CategoriesDone counts only categories searched to
      // their end.
      if (Terminated()) break;
      ++state_.CategoriesDone;
    }
    // Full only once the last category has been searched to its end.
    if (!Terminated()) Synchronize(showBar);
  }
}

void TMyThread::FinishResultFile() {
  ResultFile& file = state_.CsvFile;
  // Read before the discard-or-commit choice. It also decides whether the error text names the
  // output path.
  const bool records = file.HasRecords();
  // A run that failed or was stopped before its first record, or reached
  // no page of the site, leaves the file that was there as it was.
  if (!records && (!errorText_.empty() || Terminated() || fields_.RunResult.load() == 2)) {
    file.Discard();
    return;
  }
  try {
    file.Commit();
    if (!errorText_.empty() && records)
      errorText_ +=
          "; the records written before that are in \"" + setup_.conditions.OutputPath + "\"";
  } catch (const std::exception& error) {
    // A commit failure is appended to an earlier error, or stands alone when there was none.
    errorText_ += (errorText_.empty() ? "" : "; ") + std::string(error.what());
  }
}

std::string TMyThread::PrepareCategory(const std::string& item, const std::string& runQuery) {
  const int position = ParsePosition(item);
  state_.CategoryLabel.clear();
  // Any item that is not a whole non-negative decimal runs the search without a category.
  if (position < 0) {
    state_.CategoryLabel = UTF8ToAnsi("分類の指定なし");
    return runQuery + CategoryQueryPart("");
  }
  // The exception ends the run through Execute, which stores its text in errorText_.
  if (setup_.tree == nullptr || static_cast<std::size_t>(position) >= setup_.tree->Count())
    throw std::runtime_error("category position " + item + " is not in the category tree");
  const CategoryNode& node = setup_.tree->At(static_cast<std::size_t>(position));
  // A level-1 node is labelled with its parent's caption in front, as "Parent > Child". Other
  // levels show only their own caption.
  if (node.level == 1 && node.parent)
    state_.CategoryLabel = UTF8ToAnsi(setup_.tree->At(*node.parent).caption) + " > ";
  state_.CategoryLabel += UTF8ToAnsi(node.caption);
  return runQuery + CategoryQueryPart(node.code);
}

}  // namespace gleanory
