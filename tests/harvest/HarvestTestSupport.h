#pragma once

// Shared pieces of the harvest tests: fixture pages, a host whose main
// thread is the test's own, and a run of the worker against the test site.

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "TempDir.h"
#include "harvest/HarvestHost.h"
#include "harvest/MainThreadQueue.h"
#include "harvest/TMyThread.h"
#include "site/CodePage.h"
#include "store/CategoryDatabase.h"
#include "store/CategoryTree.h"

namespace gleanory::test {

inline std::string Utf8(const std::string& cp932) {
  return AnsiToUTF8(cp932);
}
inline std::string Cp932(const std::string& utf8) {
  return UTF8ToAnsi(utf8);
}

// A host whose main thread is the test's: it records what the run shows
// and lets a test act on each status text (on the main thread).
class RecordingHost : public HarvestHost {
 public:
  explicit RecordingHost(RunFields& fields) : fields_(fields) {}

  void RunOnMainThread(const std::function<void()>& step) override { queue_.Call(step); }
  void SetBarPosition(int position) override {
    bar.push_back("position " + std::to_string(position));
    position_ = position;
  }
  void SetBarMinimum(int minimum) override { bar.push_back("minimum " + std::to_string(minimum)); }
  void SetBarMaximum(int maximum) override {
    bar.push_back("maximum " + std::to_string(maximum));
    maximum_ = maximum;
  }
  int BarPosition() const override { return position_; }
  int BarMaximum() const override { return maximum_; }
  void SetStatusText(const std::string& text) override {
    statusTexts.push_back(Utf8(text));
    if (onStatus) onStatus(statusTexts.back());
  }
  void SetTaskbarProgressValue(int completed, int total) override {
    taskbar.push_back(std::to_string(completed) + "/" + std::to_string(total));
  }
  void EndOfRun() override {
    ended = true;
    runningAtEnd = fields_.Running.load();
    resultAtEnd = fields_.RunResult.load();
    errorAtEnd = fields_.Worker ? fields_.Worker->ErrorText() : "";
  }

  // Serves the worker's steps on the calling thread until the run has
  // ended, calling whileServing (if set) between them.
  void ServeUntilEnd() {
    while (!ended) {
      queue_.RunPending(std::chrono::milliseconds(50));
      if (whileServing) whileServing();
    }
  }

  std::vector<std::string> bar;
  std::vector<std::string> statusTexts;  // UTF-8
  std::vector<std::string> taskbar;
  std::function<void(const std::string&)> onStatus;
  std::function<void()> whileServing;
  bool ended = false;
  bool runningAtEnd = true;
  int resultAtEnd = -1;
  std::string errorAtEnd;

 private:
  RunFields& fields_;
  MainThreadQueue queue_;
  int position_ = 0;
  int maximum_ = 0;
};

// A home folder with a fresh category database whose top-level category 1
// holds ペット (100) with the sub-categories 猫 (101) and 犬 (202), and then
// 鳥 (303) without sub-categories: positions 0 ペット, 1 猫, 2 犬, 3 鳥.
struct TestHome {
  TempDir dir;
  std::filesystem::path databasePath = CategoryDatabasePath(dir.path());
  std::unique_ptr<CategoryDatabase> database;
  CategoryTree tree;

  TestHome() {
    CreateCategoryDatabase(databasePath, false);
    database = std::make_unique<CategoryDatabase>(databasePath);
    database->ReplaceSubCategories({{1, 1, 0, "ペット", "100"},
                                    {1, 1, 1, "猫", "101"},
                                    {1, 1, 2, "犬", "202 "},
                                    {1, 2, 0, "鳥", "303"}});
    tree.FillCategoryTree(*database, 1);
  }

  std::filesystem::path DownloadFile() const { return dir.path() / "db" / "tmp.dat"; }
};

// While it exists, no file of this process may grow beyond `bytes`: a
// write past that fails (EFBIG) as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

// Runs one harvest on a worker thread with the test's thread as the main
// thread, and waits until it has ended.
inline void RunWorker(RecordingHost& host, RunFields& fields, HarvestSetup setup,
                      const std::function<void(TMyThread&)>& beforeStart = {}) {
  fields.Worker = std::make_unique<TMyThread>(host, fields, std::move(setup));
  if (beforeStart) beforeStart(*fields.Worker);
  fields.Worker->Start();
  host.ServeUntilEnd();
  fields.Worker.reset();
}

}  // namespace gleanory::test
