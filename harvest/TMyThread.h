#pragma once

// The harvest worker: one thread that carries a run from the search
// conditions to the last line of the result file.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "harvest/HarvestHost.h"
#include "harvest/SearchQuery.h"
#include "harvest/StopRequest.h"
#include "harvest/WorkerState.h"
#include "site/Download.h"
#include "site/SiteConfig.h"

namespace gleanory {

class CategoryDatabase;
class CategoryTree;
class TMyThread;

// The run fields, owned by whatever starts runs (the window, the command
// line). The worker writes Running and RunResult; the starter reads them.
struct RunFields {
  std::atomic<bool> Running{false};
  // 0 nothing written, 1 records written, 2 not a single page of the run
  // could be downloaded.
  std::atomic<int> RunResult{0};
  // The worker of the run in hand. The starter releases it (which waits for
  // its thread) after the end-of-run step has run, never from within a step.
  std::unique_ptr<TMyThread> Worker;
  bool TaskbarReady = false;
};

// What a run works with. The starter keeps the tree and the database
// unchanged, and uses the database itself only on the main thread, for the
// length of the run.
struct HarvestSetup {
  SearchConditions conditions;
  const CategoryTree* tree = nullptr;    // the chosen top-level category's tree; unused for "-1"
  CategoryDatabase* database = nullptr;  // the seen-question register; main thread only
  SiteConfig site;
};

class TMyThread {
 public:
  TMyThread(HarvestHost& host, RunFields& fields, HarvestSetup setup);
  // Waits for the thread. Never call it from the worker or from within one
  // of its main-thread steps.
  ~TMyThread();
  TMyThread(const TMyThread&) = delete;
  TMyThread& operator=(const TMyThread&) = delete;

  // Starts the thread body (the object is created suspended).
  void Start();

  // The terminate request: set from any thread, polled by the worker
  // between pieces of work; it also cuts a pause in progress short.
  void Terminate() { stop_.Request(); }
  bool Terminated() const { return stop_.Requested(); }
  // The pause after a download, on the worker thread; ends early on a
  // terminate request.
  void Pause(int milliseconds) { stop_.Pause(std::chrono::milliseconds(milliseconds)); }

  // Why the run stopped early (the result file could not be opened, the
  // database failed, ...); empty after a run without error. Read it in the
  // end-of-run step or after the thread has ended.
  const std::string& ErrorText() const { return errorText_; }

  // Used by the search-result walk and the question page reader, on the
  // worker thread.
  WorkerState& State() { return state_; }
  const SiteConfig& Site() const { return setup_.site; }
  std::filesystem::path DownloadPath() const { return setup_.site.home / state_.TempFileName; }
  // Downloads `url` into the download file; false when the transfer failed.
  // The downloads of a run share their connections to the site.
  bool Download(const std::string& url);
  // Runs `step` on the main thread and waits for it; an exception thrown by
  // the step is thrown again here, on the worker thread.
  void Synchronize(const std::function<void()>& step);
  HarvestHost& Host() { return host_; }
  bool TaskbarReady() const { return fields_.TaskbarReady; }
  CategoryDatabase& Database() { return *setup_.database; }
  // For a process that is about to end at once, from any thread: keeps
  // the records written so far in the result file (an existing file stays
  // as it was when there is none), lets the worker write nothing more, and
  // removes the download file.
  void SalvageResultFile();
  // Notes that a record has been written (RunResult 1).
  void RecordWritten() { fields_.RunResult.store(1); }

 private:
  void Execute();
  void RunHarvest();
  // Puts the result file in place when the run wrote a record or ran to
  // its end; otherwise leaves the file that was there as it was.
  void FinishResultFile();
  // Sets CategoryLabel for one item of the category list and returns the
  // item's query.
  std::string PrepareCategory(const std::string& item, const std::string& runQuery);

  HarvestHost& host_;
  RunFields& fields_;
  HarvestSetup setup_;
  WorkerState state_;
  StopRequest stop_;
  std::string errorText_;
  int downloadsTried_ = 0;
  int downloadsDone_ = 0;
  PageDownloader downloader_;  // worker thread only
  std::thread thread_;
};

}  // namespace gleanory
