// Run control against the local test site: the checks before a run, and
// whole runs ending in each outcome. Every test here starts a worker
// thread and is named Threaded*.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "AppTestSupport.h"
#include "Fixtures.h"
#include "TestHttpsServer.h"
#include "app/SignalWatcher.h"
#include "harvest/ResultFile.h"
#include "site/CodePage.h"
#include "store/SettingsFile.h"

namespace gleanory {
namespace {

using test::Ask;
using test::Find;
using test::Info;
using Route = test::TestHttpsServer::Route;

// Message texts the window shows: the question asked when Cancel is pressed during a run, and the
// information box of a run that finds nothing.
constexpr char kCancelQuestion[] = "取得処理を中断します。\nよろしいですか？";
constexpr char kNothingFound[] = "該当する情報は見つかりませんでした。";

using test::SiteFixture;

// Builds a server route that answers `target` with the named site fixture, after an optional delay
// in seconds.
Route Page(const std::string& target, const std::string& fixture, double delaySeconds = 0) {
  Route route;
  route.target = target;
  route.file = SiteFixture(fixture);
  route.delaySeconds = delaySeconds;
  return route;
}

// server_ is declared first, so it exists when the constructor points the test home at its host
// and CA file. The window is opened after that, so it uses that site. saveAs is preset so the save
// dialog answers out.csv in the home folder.
class ThreadedRunTest : public ::testing::Test {
 protected:
  ThreadedRunTest() {
    home_.PointSiteAt(server_.host(), server_.caFile().string());
    window_ = home_.OpenWindow(dialogs_);
    Find<QLineEdit>(*window_, "txtWord")->setText("neko");
    dialogs_.saveAs = QString::fromStdString((home_.path() / "out.csv").string());
  }

  QPushButton* Button(const char* name) { return Find<QPushButton>(*window_, name); }
  // Idle and Locked test opposite states of the two buttons. A state with both buttons enabled, or
  // both disabled, counts as neither.
  bool Idle() { return Button("btnAction")->isEnabled() && !Button("btnCancel")->isEnabled(); }
  bool Locked() { return !Button("btnAction")->isEnabled() && Button("btnCancel")->isEnabled(); }

  // Starts a run and waits until it has been concluded.
  void RunToEnd() {
    Button("btnAction")->click();
    // The run also waits for HasWorker to turn false, because the window can be Idle again while
    // the worker is still winding down, as the second-cancel test shows.
    ASSERT_TRUE(test::WaitFor([this] { return Idle() && !window_->HasWorker(); }));
  }

  // Starts a run whose search page comes late, and waits until it is under way.
  void StartSlowRun(double delaySeconds = 1.5) {
    // Delaying the search page keeps the worker busy. Waiting for the first search request ensures
    // a following Cancel or close arrives while that request is pending.
    server_.SetRoutes({Page("/search*", "search-none.html", delaySeconds)});
    Button("btnAction")->click();
    ASSERT_TRUE(Locked());
    ASSERT_TRUE(test::WaitFor([this] { return SearchRequests() == 1; }));
  }

  // q111's line (with its line end) as a run that nothing stops writes it.
  std::string UninterruptedQ111() {
    // Runs a full two-result run and cuts out the first record after the header line, including
    // its CRLF. With a 12-byte header plus CRLF and the record's CRLF found at 40, the slice is
    // substr(12, 40 + 2 − 12 = 30), bytes 12 to 41.
    server_.SetRoutes(
        {Page("/search*", "search-two.html"), Page("/qa/question_detail/*", "question-full.html")});
    RunToEnd();
    const std::string header = kResultHeader + "\r\n";
    const std::string uninterrupted = Output();
    return uninterrupted.substr(header.size(),
                                uninterrupted.find("\r\n", header.size()) + 2 - header.size());
  }

  // Counts only search requests. The question-page requests have their own prefix, counted through
  // Requests.
  int SearchRequests() const { return Requests("GET /search?"); }

  // How many requests began with `head`.
  int Requests(const std::string& head) const {
    int count = 0;
    for (const auto& request : server_.Requests())
      if (request.requestLine.rfind(head, 0) == 0) ++count;
    return count;
  }

  std::string Output() const { return test::ReadFileBytes(home_.path() / "out.csv"); }

  test::TestHttpsServer server_;
  test::WindowHome home_;
  test::FakeDialogs dialogs_;
  std::unique_ptr<TFrmMain> window_;
};

TEST_F(ThreadedRunTest, AKeywordOfBlanksIsNoKeyword) {
  // Blanks made of ASCII spaces, full-width spaces and a tab count as no keyword. The box is also
  // emptied, and no run starts.
  Find<QLineEdit>(*window_, "txtWord")->setText(" 　 \t　");
  Button("btnAction")->click();
  EXPECT_EQ(dialogs_.shown, std::vector{Info("キーワードが入力されていません。", "Error")});
  EXPECT_EQ(Find<QLineEdit>(*window_, "txtWord")->text(), "");
  EXPECT_TRUE(Idle());
}

TEST_F(ThreadedRunTest, ATopLevelCategoryNeedsAMarkedNode) {
  // A top-level category is chosen but no node is marked, so the run is refused before any
  // request.
  Find<QComboBox>(*window_, "cmbCtgr")->setCurrentIndex(1);
  window_->cmbCtgrClick();
  Button("btnAction")->click();
  EXPECT_EQ(dialogs_.shown,
            std::vector{Info("中分類、小分類は１つ以上を選択してください。", "Error")});
  EXPECT_TRUE(Idle());
  EXPECT_EQ(SearchRequests(), 0);
}

TEST_F(ThreadedRunTest, ACancelledSaveDialogStartsNothing) {
  // An empty saveAs makes the fake save dialog act as if cancelled. The test still checks the
  // dialog's title, filter and proposed name.
  dialogs_.saveAs.clear();
  Find<QLineEdit>(*window_, "txtWord")->setText("　猫　犬 ");
  Button("btnAction")->click();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].title, "取得情報の保存先を指定してください");
  EXPECT_EQ(dialogs_.saveFilter, "CSVファイル (*.csv)");
  EXPECT_EQ(dialogs_.proposedName, "VexloPondio一覧.csv");
  // The keyword is normalised in the box all the same.
  EXPECT_EQ(Find<QLineEdit>(*window_, "txtWord")->text(), "猫 犬");
  EXPECT_TRUE(Idle());
}

TEST_F(ThreadedRunTest, AResultFileThatCannotBeReplacedIsReported) {
  // A directory at the chosen path cannot be replaced by the result file.
  std::filesystem::create_directories(home_.path() / "out.csv");
  Button("btnAction")->click();
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector{Info("選択されたファイルが他のアプリケーションで使用中の為\n"
                             "開くことができませんでした。",
                             "Error")});
  EXPECT_TRUE(Idle());
}

// A file or folder that may not be written is refused before the run
// (mode bits are honoured even for root), and the file stays as it was.
TEST_F(ThreadedRunTest, AResultFileThatMayNotBeWrittenIsRefused) {
  const auto readOnly = home_.path() / "read-only.csv";
  test::WriteFileBytes(readOnly, "old");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const auto closedFolder = home_.path() / "closed";
  std::filesystem::create_directories(closedFolder);
  test::WriteFileBytes(closedFolder / "out.csv", "old");
  ASSERT_EQ(chmod(closedFolder.c_str(), 0555), 0);
  for (const auto& path : {readOnly, closedFolder / "out.csv"}) {
    dialogs_.shown.clear();
    dialogs_.saveAs = QString::fromStdString(path.string());
    Button("btnAction")->click();
    EXPECT_EQ(dialogs_.Boxes(), std::vector{Info("選択されたファイルには書き込みができない為\n"
                                                 "保存することができませんでした。",
                                                 "Error")})
        << path;
    EXPECT_TRUE(Idle());
    EXPECT_EQ(test::ReadFileBytes(path), "old");
  }
  // No other file was left in the closed folder. This and the search count show the run was
  // refused before it began writing anything.
  EXPECT_EQ(test::FileNames(closedFolder), std::vector<std::string>{"out.csv"});
  EXPECT_EQ(SearchRequests(), 0);
  // The mode is restored so the temporary home can be removed afterwards.
  chmod(closedFolder.c_str(), 0755);  // so that the folder can be removed
}

// ".csv" is appended unless the name already ends in it, in any letter case: "plain" becomes
// plain.csv, "list.txt" becomes list.txt.csv, and "Upper.CsV" is kept as it is. Each target is
// pre-filled with "old" to show a run with no results replaces it with the header alone.
TEST_F(ThreadedRunTest, TheResultFileEndsInCsv) {
  server_.SetRoutes({Page("/search*", "search-none.html")});
  struct Case {
    const char* typed;
    const char* used;
  };
  for (const Case c : {Case{"plain", "plain.csv"}, Case{"list.txt", "list.txt.csv"},
                       Case{"Upper.CsV", "Upper.CsV"}}) {
    const auto used = home_.path() / c.used;
    test::WriteFileBytes(used, "old");
    dialogs_.saveAs = QString::fromStdString((home_.path() / c.typed).string());
    RunToEnd();
    EXPECT_EQ(window_->OutputPath(), used.string());
    EXPECT_EQ(test::ReadFileBytes(used), kResultHeader + "\r\n") << c.typed;
  }
}

TEST_F(ThreadedRunTest, ARunWithRecordsOffersToOpenTheFile) {
  Find<QComboBox>(*window_, "cmbCtgr")->setCurrentIndex(1);
  window_->cmbCtgrClick();
  // ペット with both its sub-categories: the two sub-categories are searched.
  test::ClickCheckBox(*Find<QTreeWidget>(*window_, "TreeView"), 0);
  server_.SetRoutes({Page("/search*", "search-two.html"),
                     Page("/qa/question_detail/q111", "question-full.html")});
  std::vector<int> bar;
  std::string status;
  // whileShown runs while a dialog is up, so it captures the bar and the status line as they are
  // behind the question.
  dialogs_.whileShown = [&](const test::Shown&) {
    bar = {Find<QProgressBar>(*window_, "prgBar")->value(),
           Find<QProgressBar>(*window_, "prgBar")->maximum()};
    status = Find<QLabel>(*window_, "lblStatus")->text().toStdString();
  };
  // One Yes answer: the file is opened after the run.
  dialogs_.answers = {true};
  RunToEnd();

  // The searched sub-category IDs each end with a comma, "1,2,". ARunWithoutResultsSaysSo expects
  // "-1" when no category is chosen.
  EXPECT_EQ(window_->CategoryList(), "1,2,");
  EXPECT_EQ(
      dialogs_.Boxes(),
      std::vector{Ask("情報の取得が完了しました。\n保存したファイルを開きますか？", "処理確認")});
  // The open-file question defaults to No.
  EXPECT_TRUE(dialogs_.Boxes()[0].defaultNo);
  // The question comes with the finished run shown: a full bar and the
  // finished state in the status line.
  EXPECT_EQ(bar, (std::vector<int>{2000, 2000}));
  EXPECT_EQ(status, "情報の取得が完了しました。");
  EXPECT_EQ(dialogs_.opened, std::vector{(home_.path() / "out.csv").string()});
  EXPECT_EQ(Output().rfind(kResultHeader + "\r\n\"q111\",", 0), 0u);
  // Concluded: status and bar empty, window unlocked.
  EXPECT_EQ(Find<QLabel>(*window_, "lblStatus")->text(), "");
  EXPECT_EQ(Find<QProgressBar>(*window_, "prgBar")->value(), 0);
  EXPECT_TRUE(Find<QTreeWidget>(*window_, "TreeView")->isEnabled());
}

TEST_F(ThreadedRunTest, TheBarMovesWithTheQuestionsOfOneCategory) {
  server_.SetRoutes(
      {Page("/search*", "search-two.html"), Page("/qa/question_detail/*", "question-full.html")});
  auto* bar = Find<QProgressBar>(*window_, "prgBar");
  std::vector<int> shown;
  // Records each bar change as a percentage of its maximum, so a value of 1000 with a maximum of
  // 2000 is recorded as 50.
  QObject::connect(bar, &QProgressBar::valueChanged, bar,
                   [&shown, bar](int value) { shown.push_back(value * 100 / bar->maximum()); });
  RunToEnd();
  // In percent: half after the first of two questions, full after the
  // second, empty again once concluded.
  EXPECT_EQ(shown, (std::vector<int>{50, 100, 0}));
}

TEST_F(ThreadedRunTest, AResultFileGoneBeforeItIsOpenedIsReported) {
  server_.SetRoutes({Page("/search*", "search-two.html")});
  dialogs_.answers = {true};
  // The file is removed while the open question is showing, so answering Yes finds no file to
  // open.
  dialogs_.whileShown = [this](const test::Shown& shown) {
    if (shown.kind == "question") std::filesystem::remove(home_.path() / "out.csv");
  };
  RunToEnd();
  EXPECT_EQ(dialogs_.Boxes().back(), Info("該当するファイルが見つかりませんでした。", "Error"));
  EXPECT_TRUE(dialogs_.opened.empty());
}

TEST_F(ThreadedRunTest, AFileThatNoProgramOpensIsReportedWithItsPath) {
  server_.SetRoutes({Page("/search*", "search-two.html")});
  dialogs_.answers = {true};
  // openFails makes the fake open call report failure after recording the path.
  dialogs_.openFails = true;
  RunToEnd();
  const std::string path = (home_.path() / "out.csv").string();
  EXPECT_EQ(dialogs_.opened, std::vector{path});
  EXPECT_EQ(dialogs_.Boxes().back(), Info("保存したファイルを開くことができませんでした。\n"
                                          "ファイルは次の場所に保存されています。\n" +
                                              path,
                                          "Error"));
}

TEST_F(ThreadedRunTest, ARunWithoutResultsSaysSo) {
  // The file is still rewritten with the header alone, and the category list is "-1" when no
  // top-level category was chosen.
  server_.SetRoutes({Page("/search*", "search-none.html")});
  RunToEnd();
  EXPECT_EQ(dialogs_.Boxes(), std::vector{Info(kNothingFound, "検索終了")});
  EXPECT_EQ(Output(), kResultHeader + "\r\n");
  EXPECT_EQ(window_->CategoryList(), "-1");
}

TEST_F(ThreadedRunTest, AnUnreachableSiteIsReported) {
  // A local port with no listener makes the site unreachable. The window is reopened so it uses
  // the new address.
  home_.PointSiteAt("127.0.0.1:" + std::to_string(test::ClosedLocalPort()), "");
  window_ = home_.OpenWindow(dialogs_);
  Find<QLineEdit>(*window_, "txtWord")->setText("neko");
  test::WriteFileBytes(home_.path() / "out.csv", "old");
  int barBehindTheMessage = -1;
  dialogs_.whileShown = [&](const test::Shown&) {
    barBehindTheMessage = Find<QProgressBar>(*window_, "prgBar")->value();
  };
  RunToEnd();
  EXPECT_EQ(dialogs_.Boxes(), std::vector{Info("サイトへのアクセスができませんでした。\r\n"
                                               "しばらく時間を置いてから再度実行してください。",
                                               "Error")});
  // The bar is already back to 0 while the error is showing.
  EXPECT_EQ(barBehindTheMessage, 0);
  // Failed before its first record: the file that was there stays.
  EXPECT_EQ(Output(), "old");
}

TEST_F(ThreadedRunTest, ARunThatCannotWriteItsFileShowsWhy) {
  server_.SetRoutes({Page("/search*", "search-none.html")});
  // A file stands where the chosen folder should be.
  test::WriteFileBytes(home_.path() / "notafolder", "");
  dialogs_.saveAs = QString::fromStdString((home_.path() / "notafolder" / "out.csv").string());
  RunToEnd();
  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  EXPECT_EQ(dialogs_.Boxes()[0].title, "Error");
  EXPECT_NE(dialogs_.Boxes()[0].text.find("notafolder/out.csv"), std::string::npos);
}

TEST_F(ThreadedRunTest, ARegisterThatCannotBeEmptiedLeavesTheWindowUsable) {
  // Another program takes the register away after the window has opened.
  const std::string script =
      "import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); "
      "c.execute('DROP TABLE T00_DATA'); c.commit()";
  // The script is wrapped in double quotes and the database path in single quotes on the shell
  // command line. std::system returning 0 confirms the table was dropped.
  const std::string command = std::string(GLEANORY_PYTHON) + " -c \"" + script + "\" '" +
                              home_.DatabasePath().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  Button("btnAction")->click();
  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  EXPECT_EQ(dialogs_.Boxes()[0].title, "Gleanory");
  EXPECT_NE(dialogs_.Boxes()[0].text.find("qvd_data.db"), std::string::npos)
      << dialogs_.Boxes()[0].text;
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(window_->HasWorker());
  EXPECT_EQ(SearchRequests(), 0);
}

TEST_F(ThreadedRunTest, CancelAnsweredNoLeavesTheRunAlone) {
  // With a 0.5-second delay, answering No lets the run go on until it ends with the nothing-found
  // message.
  StartSlowRun(0.5);
  dialogs_.answers = {false};
  Button("btnCancel")->click();
  EXPECT_TRUE(Locked());
  ASSERT_TRUE(test::WaitFor([this] { return Idle(); }));
  EXPECT_EQ(dialogs_.Boxes(),
            (std::vector{Ask(kCancelQuestion, "中断確認"), Info(kNothingFound, "検索終了")}));
}

TEST_F(ThreadedRunTest, ACancelledRunEndsWithoutAMessage) {
  test::WriteFileBytes(home_.path() / "out.csv", "old");
  // The file holds "old" before the run, to show a run cancelled before its first record leaves it
  // untouched.
  StartSlowRun();
  dialogs_.answers = {true};
  Button("btnCancel")->click();
  // The stop code is set as soon as Yes is answered, while the buttons stay locked until the
  // worker ends.
  EXPECT_EQ(window_->StopCode(), kStopCancelled);
  EXPECT_TRUE(Locked()) << "the window waits for the worker";
  ASSERT_TRUE(test::WaitFor([this] { return Idle() && !window_->HasWorker(); }));
  EXPECT_EQ(dialogs_.Boxes(), std::vector{Ask(kCancelQuestion, "中断確認")});
  // Cancelled before its first record: the file that was there stays.
  EXPECT_EQ(Output(), "old");
}

TEST_F(ThreadedRunTest, ASecondCancelConcludesAtOnceAndANewStartWaitsForTheOldWorker) {
  StartSlowRun();
  dialogs_.answers = {true};
  // The second Cancel asks nothing more: only one question appears. It concludes the run at once
  // while the old worker is still running.
  Button("btnCancel")->click();
  Button("btnCancel")->click();
  EXPECT_TRUE(Idle()) << "concluded at once";
  EXPECT_TRUE(window_->HasWorker()) << "the worker still winds down";

  // A new run waits until the old worker has ended; then it runs.
  server_.SetRoutes({Page("/search*", "search-none.html")});
  Button("btnAction")->click();
  EXPECT_TRUE(Locked());
  // Right after the click, the new run has not sent its search yet. It sends the second search
  // only once the old worker has ended.
  EXPECT_EQ(SearchRequests(), 1);
  ASSERT_TRUE(test::WaitFor([this] { return Idle() && !window_->HasWorker(); }));
  EXPECT_EQ(SearchRequests(), 2);
  // The old worker's late end showed nothing; the new run concluded normally.
  EXPECT_EQ(dialogs_.Boxes(),
            (std::vector{Ask(kCancelQuestion, "中断確認"), Info(kNothingFound, "検索終了")}));
}

TEST_F(ThreadedRunTest, AStopWhileAQuestionIsFetchedKeepsItsWholeRecord) {
  const std::string header = kResultHeader + "\r\n";
  // The uninterrupted record is the reference that each stopped run must match byte for byte.
  const std::string q111 = UninterruptedQ111();
  ASSERT_EQ(q111.rfind("\"q111\",\"", 0), 0u) << q111;

  // q111's page comes late: Cancel, then closing the window, each answered
  // Yes while it is on its way.
  server_.SetRoutes({Page("/search*", "search-two.html"),
                     Page("/qa/question_detail/*", "question-full.html", 1.0)});
  const std::function<void()> stops[] = {[this] { Button("btnCancel")->click(); },
                                         [this] { window_->close(); }};
  for (const auto& stop : stops) {
    // Counting question-page requests before each run lets the wait detect that this run's q111
    // request has started.
    const int asked = Requests("GET /qa/question_detail/");
    Button("btnAction")->click();
    ASSERT_TRUE(test::WaitFor([&] { return Requests("GET /qa/question_detail/") > asked; }));
    dialogs_.answers = {true};
    stop();
    ASSERT_TRUE(test::WaitFor([this] { return !window_->HasWorker() && !Locked(); }));
    // Whether stopped by Cancel or by closing, the file holds the header and the whole q111
    // record, and q222 is never requested.
    EXPECT_EQ(Output(), header + q111);
  }
  EXPECT_EQ(Requests("GET /qa/question_detail/q222"), 1) << "asked by the uninterrupted run only";
  // After the closing pass, the window is no longer visible.
  EXPECT_FALSE(window_->isVisible()) << "closing ended the program";
}

// SIGTERM and SIGHUP while a question page is on its way stop the run as
// closing the window does, without a question, and the program ends; the
// end of the desktop session stops it as Cancel does. Each keeps the header
// and the whole record of the page in hand, as an uninterrupted run writes it.
TEST_F(ThreadedRunTest, StopSignalsAndTheSessionEndKeepTheWholeRecordsWritten) {
  const std::string header = kResultHeader + "\r\n";
  const std::string q111 = UninterruptedQ111();
  ASSERT_EQ(q111.rfind("\"q111\",\"", 0), 0u) << q111;

  // The held route answers only once the release file exists. The file is removed before each case
  // and written after the stop code is seen, so the stop always lands while q111 is being held.
  const auto release = home_.path() / "release";
  Route held = Page("/qa/question_detail/*", "question-full.html");
  held.holdUntil = release;
  server_.SetRoutes({Page("/search*", "search-two.html"), held});
  struct Case {
    int signal;  // 0: the end of the desktop session
    int stopCode;
    bool ends;
  };
  for (const Case c : {Case{SIGTERM, kStopClosing, true}, Case{SIGHUP, kStopClosing, true},
                       Case{0, kStopCancelled, false}}) {
    std::filesystem::remove(release);
    test::WriteFileBytes(home_.path() / "out.csv", "old");
    // A fresh window and a pre-filled "old" file are used for each case, because the signal cases
    // end the previous window.
    window_ = home_.OpenWindow(dialogs_);
    Find<QLineEdit>(*window_, "txtWord")->setText("neko");
    dialogs_.shown.clear();
    // A SignalWatcher is created for each case, and its Received signal is routed to StopForSignal
    // on the current window.
    SignalWatcher watcher;
    QObject::connect(&watcher, &SignalWatcher::Received, window_.get(),
                     [this] { window_->StopForSignal(); });
    const int asked = Requests("GET /qa/question_detail/");
    Button("btnAction")->click();
    ASSERT_TRUE(test::WaitFor([&] { return Requests("GET /qa/question_detail/") > asked; }));
    // kill(getpid(), …) sends the signal to the test process itself.
    if (c.signal != 0)
      kill(getpid(), c.signal);
    else
      window_->StopForSessionEnd();
    ASSERT_TRUE(test::WaitFor([&] { return window_->StopCode() == c.stopCode; })) << c.signal;
    test::WriteFileBytes(release, "");
    ASSERT_TRUE(test::WaitFor([this] { return !window_->HasWorker() && !Locked(); }));

    EXPECT_EQ(Output(), header + q111) << c.signal;
    EXPECT_EQ(window_->isVisible(), !c.ends) << c.signal;
    EXPECT_EQ(dialogs_.Boxes(), std::vector<test::Shown>{}) << c.signal;
    // The keyword is saved in the settings even when the run is stopped. The settings file is then
    // removed, so the next case checks a fresh write.
    EXPECT_EQ(SettingsFile(home_.SettingsPath()).ReadString("Config", "Word", ""), "neko");
    std::filesystem::remove(home_.SettingsPath());
  }
  EXPECT_EQ(Requests("GET /qa/question_detail/q222"), 1) << "asked by the uninterrupted run only";
}

// A program that ends at once on a second stop signal salvages first: the
// file holds the records written so far, and nothing is written after.
TEST_F(ThreadedRunTest, ASalvageKeepsTheRecordsWrittenSoFar) {
  const auto release = home_.path() / "release";
  // q111 answers at once while q222 is held, so the salvage happens with exactly one record
  // written.
  Route held = Page("/qa/question_detail/q222", "question-no-best.html");
  held.holdUntil = release;
  server_.SetRoutes({Page("/search*", "search-two.html"),
                     Page("/qa/question_detail/q111", "question-full.html"), held});
  Button("btnAction")->click();
  ASSERT_TRUE(test::WaitFor([&] { return Requests("GET /qa/question_detail/q222") == 1; }));
  window_->SalvageResults();
  const std::string salvaged = Output();
  test::WriteFileBytes(release, "");
  ASSERT_TRUE(test::WaitFor([this] { return Idle() && !window_->HasWorker(); }));

  const std::string header = kResultHeader + "\r\n";
  EXPECT_EQ(salvaged.rfind(header + "\"q111\",\"", 0), 0u) << salvaged;
  // Two line ends: the header's and q111's.
  EXPECT_EQ(std::count(salvaged.begin(), salvaged.end(), '\n'), 2);
  // Releasing q222 afterwards adds nothing, and no file with ".part" in its name is left in the
  // home folder.
  EXPECT_EQ(Output(), salvaged);
  for (const std::string& name : test::FileNames(home_.path()))
    EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

TEST_F(ThreadedRunTest, ClosingDuringARunAnsweredNoKeepsTheRun) {
  StartSlowRun(0.5);
  dialogs_.answers = {false};
  // close() returns false when the answer is No, and the run carries on to its normal end.
  EXPECT_FALSE(window_->close());
  ASSERT_TRUE(test::WaitFor([this] { return Idle(); }));
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(dialogs_.Boxes(), (std::vector{Ask("取得処理の実行中ですが終了しますか？", "終了確認"),
                                           Info(kNothingFound, "検索終了")}));
}

TEST_F(ThreadedRunTest, ClosingDuringARunEndsTheProgramOnceTheRunHasStopped) {
  StartSlowRun();
  dialogs_.answers = {true};
  // Even with Yes, close() first returns false and the window stays visible. It hides once the
  // worker ends, and the keyword is saved in the settings.
  EXPECT_FALSE(window_->close()) << "the window waits for the worker";
  EXPECT_EQ(window_->StopCode(), kStopClosing);
  EXPECT_TRUE(window_->isVisible());
  ASSERT_TRUE(test::WaitFor([this] { return !window_->isVisible() && !window_->HasWorker(); }));
  EXPECT_EQ(dialogs_.Boxes(), std::vector{Ask("取得処理の実行中ですが終了しますか？", "終了確認")});
  EXPECT_EQ(SettingsFile(home_.SettingsPath()).ReadString("Config", "Word", ""), "neko");
}

}  // namespace
}  // namespace gleanory
