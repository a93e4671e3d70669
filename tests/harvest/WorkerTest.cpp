// The worker runs against the local test site; the test's thread serves as
// the main thread. Every test here is named Threaded* so that a
// ThreadSanitizer build can run just these.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HarvestTestSupport.h"
#include "TestHttpsServer.h"
#include "harvest/SearchQuery.h"

namespace gleanory {
namespace {

using test::Cp932;
using test::ReadFileBytes;
using test::SiteFixture;
using Route = test::TestHttpsServer::Route;

class ThreadedWorkerTest : public ::testing::Test {
 protected:
  ThreadedWorkerTest() {
    conditions_.Keyword = "neko";
    conditions_.OutputPath = (home_.dir.path() / "out.csv").string();
    site_.mainHost = site_.questionHost = server_.host();
    site_.caFile = server_.caFile().string();
    site_.resultPagePauseMs = site_.questionPagePauseMs = 0;
    site_.home = home_.dir.path();
  }

  // The exact request target of the search for one category code.
  std::string SearchTarget(const std::string& code) const {
    return "/search?" + BuildSearchQuery(conditions_) + CategoryQueryPart(code);
  }

  static Route Question(const std::string& key, const std::string& fixture) {
    Route route;
    route.target = "/qa/question_detail/" + key;
    route.file = SiteFixture(fixture);
    return route;
  }

  static Route Page(const std::string& target, const std::string& fixture) {
    Route route;
    route.target = target;
    route.file = SiteFixture(fixture);
    return route;
  }

  // 猫 (101) lists q111 and q222, 犬 (202) Q111 and q333, which has no
  // page; q222's page waits for the file `holdQ222` when one is named.
  void ServeTwoCategories(const std::filesystem::path& holdQ222 = {}) {
    Route q222 = Question("q222", "question-no-best.html");
    q222.holdUntil = holdQ222;
    server_.SetRoutes({Page(SearchTarget("101"), "search-two.html"),
                       Page(SearchTarget("202"), "search-alt-count.html"),
                       Question("q111", "question-full.html"), q222});
  }

  void Run(const std::function<void(TMyThread&)>& beforeStart = {}) {
    HarvestSetup setup{conditions_, &home_.tree, home_.database.get(), site_};
    test::RunWorker(host_, fields_, std::move(setup), beforeStart);
  }

  std::vector<std::string> OutputLines() const { return LinesOf(conditions_.OutputPath); }

  static std::vector<std::string> LinesOf(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the file ends inside a line";
    return lines;
  }

  // The lines that the same run writes when nothing stops it (into a file
  // of its own); the register is emptied again afterwards, as a new run
  // finds it.
  std::vector<std::string> UninterruptedLines() {
    SearchConditions conditions = conditions_;
    conditions.OutputPath = (home_.dir.path() / "uninterrupted.csv").string();
    SiteConfig site = site_;
    site.resultPagePauseMs = site.questionPagePauseMs = 0;
    RunFields fields;
    test::RecordingHost host{fields};
    test::RunWorker(host, fields, {conditions, &home_.tree, home_.database.get(), site});
    home_.database->ClearSeenQuestions();
    return LinesOf(conditions.OutputPath);
  }

  // How often the server was asked for a target that starts with `prefix`.
  int RequestCount(const std::string& prefix) const {
    int count = 0;
    for (const auto& request : server_.Requests())
      if (request.requestLine.rfind("GET " + prefix, 0) == 0) ++count;
    return count;
  }

  test::TestHttpsServer server_;
  test::TestHome home_;
  SearchConditions conditions_;
  SiteConfig site_;
  RunFields fields_;
  test::RecordingHost host_{fields_};
};

TEST_F(ThreadedWorkerTest, TwoCategoriesWriteEveryQuestionOnce) {
  conditions_.CategoryList = "1,2,";
  fields_.TaskbarReady = true;
  ServeTwoCategories();
  Run();

  EXPECT_FALSE(host_.runningAtEnd);
  EXPECT_EQ(host_.resultAtEnd, 1);
  EXPECT_EQ(host_.errorAtEnd, "");
  const auto lines = OutputLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], kResultHeader);
  EXPECT_EQ(lines[1].rfind("\"q111\",\"" + Cp932("猫はなぜ"), 0), 0u);
  EXPECT_EQ(lines[2].rfind("\"q222\",\"" + Cp932("犬の散歩"), 0), 0u);
  // The missing page (404) still gives a line with the key and the address.
  EXPECT_EQ(lines[3], "\"q333\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"https://" +
                          server_.host() + "/qa/question_detail/q333\",");
  // Q111 in the second category is q111 of the first: fetched once.
  EXPECT_EQ(RequestCount("/qa/question_detail/q111"), 1);
  EXPECT_EQ(RequestCount("/qa/question_detail/Q111"), 0);
  // The bar moves with each question handled and is full only at the end;
  // the taskbar follows it.
  const std::vector<std::string> steps = {"0", "500", "1000", "1000", "1500", "2000", "2000"};
  std::vector<std::string> bar = {"position 0", "minimum 0", "maximum 2000"};
  std::vector<std::string> taskbar;
  for (const std::string& step : steps) {
    bar.push_back("position " + step);
    taskbar.push_back(step + "/2000");
  }
  EXPECT_EQ(host_.bar, bar);
  EXPECT_EQ(host_.taskbar, taskbar);
  EXPECT_EQ(host_.statusTexts,
            (std::vector<std::string>{
                " ペット >  猫 : 1/約2件 取得中...", " ペット >  猫 : 2/約2件 取得中...",
                " ペット >  犬 : 1/約1234件 取得中...", " ペット >  犬 : 2/約1234件 取得中..."}));
  EXPECT_FALSE(std::filesystem::exists(home_.DownloadFile()));
}

TEST_F(ThreadedWorkerTest, TheReportedCountLimitsTheQuestionsVisited) {
  server_.SetRoutes({Page("/search", "search-limited.html"),
                     Page("/qa/question_detail/*", "question-edge.html")});
  Run();

  const auto lines = OutputLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].rfind("\"q901\",", 0), 0u);
  EXPECT_EQ(lines[3].rfind("\"q903\",", 0), 0u);
  EXPECT_EQ(RequestCount("/qa/question_detail/"), 3);
  // The search without a category ends in "&dnum=" with nothing after it.
  EXPECT_EQ(RequestCount("/search?" + BuildSearchQuery(conditions_) + "&dnum= "), 1);
  EXPECT_EQ(host_.statusTexts.back(), "分類の指定なし : 3/約3件 取得中...");
  EXPECT_EQ(host_.resultAtEnd, 1);
}

TEST_F(ThreadedWorkerTest, AStopBeforeAQuestionsDownloadWritesNothingForIt) {
  conditions_.CategoryList = "1,2,3,";
  server_.SetRoutes({Page(SearchTarget("101"), "search-two.html"),
                     Question("q111", "question-full.html"),
                     Question("q222", "question-full.html")});
  test::WriteFileBytes(conditions_.OutputPath, "old");
  // The first status text comes as q111 is found, before its page is asked for.
  Run([this](TMyThread& worker) {
    host_.onStatus = [&worker](const std::string&) { worker.Terminate(); };
  });

  // Stopped before its first record: the file that was there stays.
  EXPECT_EQ(ReadFileBytes(conditions_.OutputPath), "old");
  EXPECT_EQ(test::FileNames(home_.dir.path()), (std::vector<std::string>{"db", "out.csv"}));
  EXPECT_EQ(RequestCount("/search"), 1);
  EXPECT_EQ(RequestCount("/qa/question_detail/"), 0);
  EXPECT_FALSE(std::filesystem::exists(home_.DownloadFile()));
  EXPECT_FALSE(host_.runningAtEnd);
  EXPECT_EQ(host_.resultAtEnd, 0);
}

TEST_F(ThreadedWorkerTest, AStopWhileAPageIsFetchedStillWritesItsWholeRecord) {
  conditions_.CategoryList = "1,2,";
  ServeTwoCategories();
  const std::vector<std::string> uninterrupted = UninterruptedLines();
  ASSERT_EQ(uninterrupted.size(), 4u);
  // A pause that would outlast the test unless the stop cuts it short.
  site_.questionPagePauseMs = 24 * 60 * 60 * 1000;
  // The server logs a request before it answers: the stop arrives while
  // q111's page is on its way or in the pause after it.
  const int asked = RequestCount("/qa/question_detail/q111");
  Run([this, asked](TMyThread& worker) {
    host_.whileServing = [this, asked, &worker] {
      if (RequestCount("/qa/question_detail/q111") > asked) worker.Terminate();
    };
  });

  EXPECT_EQ(OutputLines(), (std::vector<std::string>{kResultHeader, uninterrupted[1]}));
  EXPECT_EQ(RequestCount("/qa/question_detail/q222"), 1) << "asked by the uninterrupted run only";
  EXPECT_EQ(RequestCount("/search"), 3) << "two by the uninterrupted run, one by this";
  EXPECT_EQ(host_.resultAtEnd, 1);
  EXPECT_FALSE(std::filesystem::exists(home_.DownloadFile()));
}

TEST_F(ThreadedWorkerTest, ARunWithoutResultsWritesTheHeaderOnly) {
  server_.SetRoutes({Page("/search", "search-none.html")});
  test::WriteFileBytes(conditions_.OutputPath, "old");
  Run();
  EXPECT_EQ(ReadFileBytes(conditions_.OutputPath), kResultHeader + "\r\n");
  EXPECT_EQ(host_.resultAtEnd, 0);
  EXPECT_EQ(host_.statusTexts, (std::vector<std::string>{"分類の指定なし : 0/約0件 取得中..."}));
}

TEST_F(ThreadedWorkerTest, ARunThatReachesNoPageReportsTheSite) {
  site_.mainHost = site_.questionHost = "127.0.0.1:" + std::to_string(test::ClosedLocalPort());
  test::WriteFileBytes(conditions_.OutputPath, "old");
  Run();
  EXPECT_EQ(host_.resultAtEnd, 2);
  EXPECT_EQ(host_.errorAtEnd, "");
  EXPECT_EQ(ReadFileBytes(conditions_.OutputPath), "old");
  EXPECT_EQ(test::FileNames(home_.dir.path()), (std::vector<std::string>{"db", "out.csv"}));
}

TEST_F(ThreadedWorkerTest, AResultFileThatCannotBeOpenedEndsTheRunWithItsText) {
  conditions_.OutputPath = (home_.dir.path() / "missing" / "out.csv").string();
  Run();
  EXPECT_TRUE(host_.ended);
  EXPECT_FALSE(host_.runningAtEnd);
  EXPECT_EQ(host_.resultAtEnd, 0);
  EXPECT_NE(host_.errorAtEnd.find(conditions_.OutputPath), std::string::npos) << host_.errorAtEnd;
  EXPECT_EQ(RequestCount("/"), 0);
}

TEST_F(ThreadedWorkerTest, AResultFileThatCannotBeWrittenEndsTheRunWithItsText) {
  test::WriteFileBytes(conditions_.OutputPath, "old");
  {
    // The header is the first thing the run writes, before the database.
    const test::FileSizeLimit full(16);
    Run();
  }
  EXPECT_TRUE(host_.ended);
  EXPECT_NE(host_.errorAtEnd.find(conditions_.OutputPath), std::string::npos) << host_.errorAtEnd;
  EXPECT_EQ(ReadFileBytes(conditions_.OutputPath), "old");
  EXPECT_EQ(RequestCount("/"), 0);
}

TEST_F(ThreadedWorkerTest, ADatabaseFailureEndsTheRunWithItsText) {
  server_.SetRoutes({Page("/search", "search-two.html")});
  // Another program takes the register away while the run is in hand.
  const std::string script =
      "import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); "
      "c.execute('DROP TABLE T00_DATA'); c.commit()";
  const std::string command =
      std::string(GLEANORY_PYTHON) + " -c \"" + script + "\" '" + home_.databasePath.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  test::WriteFileBytes(conditions_.OutputPath, "old");
  Run();
  EXPECT_TRUE(host_.ended);
  EXPECT_NE(host_.errorAtEnd, "");
  EXPECT_EQ(ReadFileBytes(conditions_.OutputPath), "old") << "failed before its first record";
  EXPECT_EQ(test::FileNames(home_.dir.path()), (std::vector<std::string>{"db", "out.csv"}));
}

// Records reach the file as they are written, and a salvage while a page is
// on its way (a program that ends at once) keeps them in the chosen file,
// each as an uninterrupted run writes it; the worker writes nothing after.
TEST_F(ThreadedWorkerTest, ASalvageWhileAPageIsFetchedKeepsTheWholeRecordsWritten) {
  conditions_.CategoryList = "1,2,";
  ServeTwoCategories();
  const std::vector<std::string> uninterrupted = UninterruptedLines();
  ASSERT_EQ(uninterrupted.size(), 4u);
  test::WriteFileBytes(conditions_.OutputPath, "old");
  const auto release = home_.dir / "release";
  ServeTwoCategories(release);

  const int asked = RequestCount("/qa/question_detail/q222");
  std::string writtenBefore;
  Run([&](TMyThread& worker) {
    host_.whileServing = [&] {
      if (!writtenBefore.empty() || RequestCount("/qa/question_detail/q222") == asked) return;
      writtenBefore = ReadFileBytes(worker.State().CsvFile.TemporaryPath());
      worker.SalvageResultFile();
      test::WriteFileBytes(release, "");
    };
  });

  const std::string header = kResultHeader + "\r\n";
  EXPECT_EQ(writtenBefore, header + uninterrupted[1] + "\r\n");
  EXPECT_EQ(OutputLines(), (std::vector<std::string>{kResultHeader, uninterrupted[1]}));
  EXPECT_EQ(test::FileNames(home_.dir.path()),
            (std::vector<std::string>{"db", "out.csv", "release", "uninterrupted.csv"}));
}

}  // namespace
}  // namespace gleanory
