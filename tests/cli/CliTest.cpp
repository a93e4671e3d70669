// The `gleanory` executable end to end, run as a child process against the
// local test site with its home in a temporary folder.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CsvReader.h"
#include "Fixtures.h"
#include "TempDir.h"
#include "TestHttpsServer.h"
#include "harvest/ResultFile.h"
#include "harvest/SearchQuery.h"
#include "regex/REVersion.h"
#include "site/CodePage.h"
#include "store/CategoryDatabase.h"

// The parent's environment, which Start copies to build the child's.
extern char** environ;

namespace gleanory {
namespace {

using test::ReadFileBytes;
using Route = test::TestHttpsServer::Route;
using Rows = std::vector<std::vector<std::string>>;

using test::SiteFixture;

// The test sets the program's own variables; with no display either, the
// program started without a command reports that it cannot open its window.
bool IsSetByTheTest(const char* entry) {
  // "GLEANORY_" matches every program variable by prefix; the other names end in '=' so only those
  // exact variables match.
  for (const char* name : {"GLEANORY_", "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="})
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  return false;
}

// What a finished child left behind: its exit code, or 128 plus the signal number when a signal
// ended it, and the bytes of its stdout and stderr files.
struct Finished {
  int exitCode = -1;
  std::string out;
  std::string err;  // UTF-8
};

// The result file as Python's csv module reads it in code page 932; every
// field converted to UTF-8.
Rows ReadCsvRows(const std::filesystem::path& path) {
  // ReadCsvWithPython returns code page bytes; each field is then converted to UTF-8 so it can be
  // compared with the literals below.
  Rows rows = test::ReadCsvWithPython(path);
  for (auto& row : rows)
    for (auto& field : row) field = AnsiToUTF8(field);
  return rows;
}

class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    // Every run starts with its home in the temporary folder and both hosts on the local server,
    // trusting that server's certificate file. A test may change or erase entries before its next
    // run.
    environment_ = {{"GLEANORY_HOME", home_.path().string()},
                    {"GLEANORY_MAIN_HOST", server_.host()},
                    {"GLEANORY_QUESTION_HOST", server_.host()},
                    {"GLEANORY_CA_FILE", server_.caFile().string()},
                    {"GLEANORY_PAUSE_MS", "0"}};
  }

  // Starts gleanory (or the copy `program`) with `arguments`; its output
  // goes to files in home.
  pid_t Start(const std::vector<std::string>& arguments,
              const std::string& program = GLEANORY_EXE) {
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The child gets the parent's environment minus the variables the test controls, with
    // environment_ added after it. An entry erased from environment_ is therefore absent rather
    // than inherited, and the test's value replaces the parent's.
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry)
      if (!IsSetByTheTest(*entry) &&
          !environment_.count(std::string(*entry).substr(0, std::string(*entry).find('='))))
        env.emplace_back(*entry);
    for (const auto& [name, value] : environment_) env.push_back(name + "=" + value);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin is /dev/null, and stdout and stderr go to truncated files in home, so after Wait those
    // files hold this run's output only.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, OutFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, ErrFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv, envp;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn takes argv[0] as a path without searching PATH, so program must name the file
    // itself.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0) << "cannot start " << args[0];
    return pid;
  }

  Finished Wait(pid_t pid) {
    int status = 0;
    // waitpid is retried whenever a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    Finished finished;
    // For example, a child ended by SIGTERM (15) gives 143, the code the stop-signal test expects.
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    finished.out = ReadFileBytes(OutFile());
    finished.err = ReadFileBytes(ErrFile());
    return finished;
  }

  Finished Gleanory(const std::vector<std::string>& arguments,
                    const std::string& program = GLEANORY_EXE) {
    return Wait(Start(arguments, program));
  }

  // A category database whose top-level category 1 holds ペット (100) with
  // 猫 (101) and 犬 (202): positions 0, 1, 2.
  void InitDatabase() {
    // init-db is run through the program itself, and then the test rows replace the subcategories.
    // An ASSERT failure here returns only from this helper.
    ASSERT_EQ(Gleanory({"init-db"}).exitCode, 0);
    CategoryDatabase database(CategoryDatabasePath(home_.path()));
    database.ReplaceSubCategories(
        {{1, 1, 0, "ペット", "100"}, {1, 1, 1, "猫", "101"}, {1, 1, 2, "犬", "202"}});
  }

  // The exact search target for `keyword` (AND, first sort, any time) in category `code`.
  static std::string SearchTarget(const std::string& keyword, const std::string& code) {
    // Only the keyword is set, converted to the code page; the other conditions keep their
    // defaults, and the category part for code is appended.
    SearchConditions conditions;
    conditions.Keyword = UTF8ToAnsi(keyword);
    return "/search?" + BuildSearchQuery(conditions) + CategoryQueryPart(code);
  }

  static Route Page(const std::string& target, const std::string& fixture) {
    Route route;
    route.target = target;
    route.file = SiteFixture(fixture);
    return route;
  }

  // Polls `done` until it holds or 30 s have passed.
  static bool Eventually(const std::function<bool()>& done) {
    // A condition that already holds returns at once, without sleeping.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  std::vector<std::string> RequestLines() const {
    std::vector<std::string> lines;
    for (const auto& request : server_.Requests()) lines.push_back(request.requestLine);
    return lines;
  }

  // The header and the records of the run over 猫 and 犬 (search-two.html,
  // search-alt-count.html; q333 has no page), as read back from the file.
  Rows ExpectedRows() const {
    // Page URLs are built on the test server's host. Each record carries 14 fields, one more than
    // the 13 header names, with the last one empty. q333 has only its ID and page URL because its
    // page is not served.
    const std::string page = "https://" + server_.host() + "/qa/question_detail/";
    return {
        {"ID", "質問内容", "ベストアンサー", "質問日時", "ベストアンサー回答日時", "閲覧数",
         "回答数", "カテゴリ", "質問者ID", "ベストアンサー回答者ID", "質問者プロフィールページ",
         "回答者プロフィールページ", "ページURL"},
        {"q111",
         "猫はなぜ箱に入るのですか？<br>教えてください & "
         "よろしく。<br>[補足]段ボールが好きです。<br>"
         "https://img.example/cat.jpg",
         "箱は安心するからです。<br>狭い所が好き”なのです。<br>https://img.example/ans.png",
         "2024/5/9 12:34", "2024/5/10 08:00", "1,024", "3", "暮らしと生活ガイド > ペット > 猫",
         "ねこ好きさん", "いぬ好き", "https://127.0.0.1/user/asker_1",
         "https://127.0.0.1/user/answerer_2", page + "q111", ""},
        {"q222", "犬の散歩は何回ですか？", "", "2023/1/2 03:04", "", "12", "1", "ペット > 犬",
         "質問者3", "", "https://127.0.0.1/user/asker_3", "", page + "q222", ""},
        {"q333", "", "", "", "", "", "", "", "", "", "", "", page + "q333", ""},
    };
  }

  std::filesystem::path OutFile() const { return home_.path() / "stdout.txt"; }
  std::filesystem::path ErrFile() const { return home_.path() / "stderr.txt"; }
  // A harvest run must not leave this file behind.
  std::filesystem::path DownloadFile() const { return home_.path() / "db" / "tmp.dat"; }
  std::string Csv() const { return (home_.path() / "result.csv").string(); }

  test::TempDir home_;
  test::TestHttpsServer server_;
  std::map<std::string, std::string> environment_;
};

TEST_F(CliTest, HarvestWritesEveryValueOfEveryQuestion) {
  InitDatabase();
  // Only --nodes 0, the group ペット, is chosen. The routes serve searches for codes 101 and 202, so
  // the run reaches both children of that group.
  server_.SetRoutes({Page(SearchTarget("neko", "101"), "search-two.html"),
                     Page(SearchTarget("neko", "202"), "search-alt-count.html"),
                     Page("/qa/question_detail/q111", "question-full.html"),
                     Page("/qa/question_detail/q222", "question-no-best.html")});
  const Finished run = Gleanory({"harvest", "--keyword", "neko", "--top", "1", "--nodes", "0",
                                 "--out", (home_.path() / "result").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("情報の取得が完了しました。"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" ペット >  犬 : 2/約1234件 取得中..."), std::string::npos) << run.err;

  const Rows expected = ExpectedRows();
  const Rows rows = ReadCsvRows(Csv());
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    ASSERT_EQ(rows[row].size(), expected[row].size()) << "row " << row;
    for (std::size_t field = 0; field < rows[row].size(); ++field)
      EXPECT_EQ(rows[row][field], expected[row][field]) << "row " << row << ", field " << field;
  }
  EXPECT_FALSE(std::filesystem::exists(DownloadFile()));
  // Both hosts are the test server: the run's four pages share one connection.
  EXPECT_EQ(server_.ConnectionCount(), 1u);
}

// With --encoding utf-8 the file holds the characters that code page 932
// lacks; the default keeps writing code page 932 as before.
TEST_F(CliTest, Utf8OutputKeepsEveryCharacterOfThePage) {
  // The page is edited so the question holds 😀, which code page 932 lacks, and 〜. The same search
  // is then run in both encodings.
  InitDatabase();
  std::string page = ReadFileBytes(SiteFixture("question-full.html"));
  const std::string asked = "猫はなぜ箱に入るのですか？";
  ASSERT_NE(page.find(asked), std::string::npos);
  page.replace(page.find(asked), asked.size(), "猫😀はなぜ箱〜に入るのですか？");
  test::WriteFileBytes(home_ / "question.html", page);
  Route question;
  question.target = "/qa/question_detail/q111";
  question.file = home_ / "question.html";
  server_.SetRoutes({Page("/search", "search-two.html"), question});
  const std::string tail =
      "はなぜ箱〜に入るのですか？<br>教えてください & よろしく。<br>[補足]段ボールが好きです。<br>"
      "https://img.example/cat.jpg";

  const std::string utf8 = (home_.path() / "utf8.csv").string();
  const Finished run =
      Gleanory({"harvest", "--keyword", "neko", "--encoding", "utf-8", "--out", utf8});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The UTF-8 file starts with the EF BB BF byte order mark and keeps every character.
  EXPECT_EQ(ReadFileBytes(utf8).substr(0, 3), "\xEF\xBB\xBF");
  const Rows rows = test::ReadCsvWithPython(utf8, true);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], "質問内容");
  ASSERT_EQ(rows[1].size(), 14u);
  EXPECT_EQ(rows[1][0], "q111");
  EXPECT_EQ(rows[1][1], "猫😀" + tail);
  EXPECT_EQ(rows[1][8], "ねこ好きさん");

  const Finished cp932 =
      Gleanory({"harvest", "--keyword", "neko", "--encoding", "cp932", "--out", Csv()});
  ASSERT_EQ(cp932.exitCode, 0) << cp932.err;
  const Rows ansiRows = ReadCsvRows(Csv());
  ASSERT_EQ(ansiRows.size(), 3u);
  // In code page 932 the emoji is written as ? and 〜 reads back as ～.
  std::string lookAlike = tail;
  lookAlike.replace(lookAlike.find("〜"), std::string("〜").size(), "～");
  EXPECT_EQ(ansiRows[1][1], "猫?" + lookAlike);
}

// A program without GLEANORY_HOME keeps its data beside it when db/ is
// there, and in the user's data folder otherwise.
TEST_F(CliTest, TheDataFolderIsBesideTheProgramOrTheUsersOwn) {
  // A copy in bin is started without GLEANORY_HOME, with HOME and XDG_DATA_HOME pointing into the
  // temporary folder. With no bin/db folder the data goes under XDG_DATA_HOME/gleanory/db: a
  // missing database exits 3 and names that path, and init-db creates the database there.
  const std::filesystem::path bin = home_ / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(GLEANORY_EXE, bin / "gleanory");
  const std::string program = (bin / "gleanory").string();
  environment_.erase("GLEANORY_HOME");
  environment_["HOME"] = (home_ / "user").string();
  environment_["XDG_DATA_HOME"] = (home_ / "data").string();

  const std::filesystem::path shared = home_ / "data" / "gleanory" / "db" / "qvd_data.db";
  const Finished missing = Gleanory({"categories"}, program);
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_NE(missing.err.find(shared.string()), std::string::npos) << missing.err;
  const Finished created = Gleanory({"init-db"}, program);
  EXPECT_EQ(created.exitCode, 0) << created.err;
  EXPECT_NE(created.err.find(shared.string()), std::string::npos) << created.err;
  EXPECT_TRUE(std::filesystem::exists(shared));
  EXPECT_EQ(Gleanory({"categories"}, program).exitCode, 0);

  // With XDG_DATA_HOME empty, the data goes under HOME/.local/share instead.
  environment_["XDG_DATA_HOME"] = "";  // empty counts as unset
  const std::filesystem::path user = home_ / "user" / ".local" / "share" / "gleanory" / "db";
  EXPECT_EQ(Gleanory({"init-db"}, program).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(user / "qvd_data.db"));

  // Once bin/db exists it takes precedence over both data folders, even while it holds no
  // database.
  std::filesystem::create_directories(bin / "db");  // a portable copy
  const Finished portable = Gleanory({"categories"}, program);
  EXPECT_EQ(portable.exitCode, 3);
  EXPECT_NE(portable.err.find((bin / "db" / "qvd_data.db").string()), std::string::npos)
      << portable.err;
  EXPECT_EQ(Gleanory({"init-db"}, program).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(bin / "db" / "qvd_data.db"));
}

TEST_F(CliTest, VersionAndHelp) {
  // Both spellings print the program version and the pattern engine version on two lines and exit
  // 0; an extra argument after --version exits 3.
  for (const char* option : {"--version", "-V"}) {
    const Finished version = Gleanory({option});
    EXPECT_EQ(version.exitCode, 0) << option;
    EXPECT_EQ(version.out, "gleanory " GLEANORY_VERSION "\npattern engine " +
                               std::string(kRegexEngineVersion) + "\n");
  }
  const Finished help = Gleanory({"help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out, Gleanory({"--help"}).out);
  EXPECT_NE(help.out.find("--encoding cp932|utf-8"), std::string::npos);
  EXPECT_EQ(Gleanory({"--version", "x"}).exitCode, 3);
}

TEST_F(CliTest, TheConditionsReachTheSearchAddress) {
  InitDatabase();
  server_.SetRoutes({Page("/search", "search-none.html")});
  const Finished run =
      Gleanory({"harvest", "--keyword", "\u3000猫\u3000犬 ", "--any", "--sort", "1", "--time",
                "range", "--from", "2004/01/01", "--to", "2024/05/09", "--out", Csv()});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("該当する情報は見つかりませんでした。"), std::string::npos) << run.err;
  EXPECT_EQ(RequestLines(),
            std::vector<std::string>{
                "GET /search?p=%E7%8C%AB+%E7%8A%AC&vaop=o&sort=20&dflg=4&dfrom_y=2004&dfrom_m=01"
                "&dfrom_d=01&dto_y=2024&dto_m=05&dto_d=09&noct=0&search=all&flg=3&dnum= HTTP/1.1"});
  EXPECT_EQ(ReadFileBytes(Csv()), kResultHeader + "\r\n");
}

// A stop signal while a question page is on its way: the first one stops
// the run after that page (exit 128 + the signal), a second one ends the
// program at once. Either way the file holds the header and whole records,
// each as an uninterrupted run writes it; a program ended before its first
// record leaves the file that was there.
TEST_F(CliTest, StopSignalsKeepTheWholeRecordsWritten) {
  // The held question is not answered by the server until the release file exists, so each signal
  // arrives while that page is on its way.
  InitDatabase();
  const Rows expected = ExpectedRows();
  const auto release = home_ / "release";
  struct Case {
    std::vector<int> signals;
    const char* held;  // the question whose page is on its way
    int exitCode;
    std::size_t records;  // of ExpectedRows, q111 first
  };
  // Each exit code is 128 plus the last signal: SIGHUP 1, SIGINT 2, SIGTERM 15. Holding q222 lets
  // q111 be written first, so one record remains. Two signals while q111 is held end the program
  // before any record is written and leave "old".
  const Case cases[] = {
      {{SIGINT}, "q111", 130, 1},          {{SIGTERM}, "q111", 143, 1},
      {{SIGHUP}, "q111", 129, 1},          {{SIGINT, SIGINT}, "q222", 130, 1},
      {{SIGTERM, SIGHUP}, "q222", 129, 1}, {{SIGINT, SIGINT}, "q111", 130, 0},
  };
  for (const Case& c : cases) {
    const std::string label = "held " + std::string(c.held) + ", " +
                              std::to_string(c.signals.size()) + " signal(s), last " +
                              std::to_string(c.signals.back());
    // Each case starts with no release file and an old result file, so a file left over can be
    // told apart from a new one.
    std::filesystem::remove(release);
    test::WriteFileBytes(Csv(), "old");
    std::vector<Route> routes = {Page("/search", "search-two.html")};
    for (const auto& [key, fixture] :
         {std::pair{"q111", "question-full.html"}, std::pair{"q222", "question-no-best.html"}}) {
      routes.push_back(Page(std::string("/qa/question_detail/") + key, fixture));
      if (key == std::string(c.held)) routes.back().holdUntil = release;
    }
    server_.SetRoutes(routes);
    const auto asked = [&] {
      int count = 0;
      for (const auto& line : RequestLines())
        if (line.find(std::string("question_detail/") + c.held + " ") != std::string::npos) ++count;
      return count;
    };
    // The server keeps its request log across cases, so counts are compared with those taken
    // before this run started.
    const int before = asked();
    const std::size_t requestsBefore = RequestLines().size();
    const pid_t pid = Start({"harvest", "--keyword", "neko", "--out", Csv()});
    ASSERT_TRUE(Eventually([&] { return asked() > before; })) << label;
    // The run says that it stops after the page in hand; a second signal,
    // sent once the first has been taken, ends the program at once.
    kill(pid, c.signals.front());
    ASSERT_TRUE(Eventually([&] {
      return ReadFileBytes(ErrFile()).find("取得処理を中断しています。") != std::string::npos;
    })) << label;
    // With one signal the held page is released so the run can finish it; with two, the second
    // signal alone must end the program.
    if (c.signals.size() > 1)
      kill(pid, c.signals.back());
    else
      test::WriteFileBytes(release, "");
    const Finished run = Wait(pid);
    // Written again after Wait, so a page still held is let go before the next case.
    test::WriteFileBytes(release, "");

    EXPECT_EQ(run.exitCode, c.exitCode) << label << "\n" << run.err;
    if (c.records == 0) {
      EXPECT_EQ(ReadFileBytes(Csv()), "old") << label;
    } else {
      EXPECT_EQ(ReadCsvRows(Csv()), Rows(expected.begin(), expected.begin() + 1 + c.records))
          << label;
    }
    if (c.signals.size() == 1) {
      // Nothing was asked for after the page in hand (the search, q111).
      EXPECT_EQ(RequestLines().size(), requestsBefore + 2) << label;
      EXPECT_NE(
          run.err.find("取得処理を中断しました。ここまでに取得した情報は次のファイルに保存されて"
                       "います。\n" +
                       Csv()),
          std::string::npos)
          << run.err;
    }
    // Only these names remain in home: no download or temporary file outlives a stopped run.
    EXPECT_EQ(test::FileNames(home_.path()),
              (std::vector<std::string>{"db", "release", "result.csv", "stderr.txt", "stdout.txt"}))
        << label;
  }
}

TEST_F(CliTest, AnUnreachableSiteIsReported) {
  InitDatabase();
  // A port with nothing listening makes the main host unreachable. The run exits 2, and its
  // message also points at GLEANORY_MAIN_HOST.
  environment_["GLEANORY_MAIN_HOST"] = "127.0.0.1:" + std::to_string(test::ClosedLocalPort());
  test::WriteFileBytes(Csv(), "old");
  const Finished run = Gleanory({"harvest", "--keyword", "neko", "--out", Csv()});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("サイトへのアクセスができませんでした。\r\n"
                         "しばらく時間を置いてから再度実行してください。\n"
                         "（ネットワークの接続と、GLEANORY_MAIN_HOST などのホストの設定を確認して"
                         "ください。）\n"),
            std::string::npos)
      << run.err;
  // A run that failed before its first record leaves the file as it was.
  EXPECT_EQ(ReadFileBytes(Csv()), "old");
  EXPECT_EQ(test::FileNames(home_.path()),
            (std::vector<std::string>{"db", "result.csv", "stderr.txt", "stdout.txt"}));
}

// Every case here is a usage or setup error. Each exits 3 and prints its advice to stderr, and
// none of them makes a request to the server, as checked at the end.
TEST_F(CliTest, ErrorsExitWithThreeAndSayWhatToDo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::string out = Csv();
  // Before the database exists.
  EXPECT_EQ(Gleanory({"harvest", "--keyword", "neko", "--out", out}).exitCode, 3);
  EXPECT_NE(ReadFileBytes(ErrFile()).find("gleanory init-db"), std::string::npos);
  EXPECT_EQ(Gleanory({"categories"}).exitCode, 3);

  InitDatabase();
  // A result file that cannot be replaced, and ones that may not be written.
  const std::filesystem::path busy = home_.path() / "busy.csv";
  // A folder with content stands where the result file should be, so the file cannot be replaced
  // and the run reports it as in use.
  std::filesystem::create_directories(busy / "inside");
  const std::filesystem::path readOnly = home_.path() / "read-only.csv";
  test::WriteFileBytes(readOnly, "old");
  // A read-only file and a folder without write permission are both reported as not writable, and
  // both keep their contents.
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const std::filesystem::path closedFolder = home_.path() / "closed";
  std::filesystem::create_directories(closedFolder);
  test::WriteFileBytes(closedFolder / "old.csv", "old");
  ASSERT_EQ(chmod(closedFolder.c_str(), 0555), 0);
  const std::string notWritable =
      "選択されたファイルには書き込みができない為\n保存することができませんでした。\n";
  // The empty argument list fails because the child has no display variable. The --top range in
  // the messages follows the database: 0 to 18 for harvest, 1 to 18 for categories.
  const Case cases[] = {
      {{}, "no desktop display"},
      {{"harvest", "--keyword", "neko"}, "--out"},
      {{"harvest", "--keyword", "neko", "--out", out, "--sort", "11"}, "--sort"},
      {{"harvest", "--keyword", "neko", "--out", out, "--time", "range"}, "--from"},
      {{"harvest", "--keyword", "neko", "--out", out, "--time", "range", "--from", "2024/02/30",
        "--to", "2024/03/01"},
       "2024/02/30"},
      {{"harvest", "--keyword", "\u3000 ", "--out", out}, "キーワードが入力されていません。"},
      {{"harvest", "--keyword", "neko", "--out", out, "--top", "1"},
       "中分類、小分類は１つ以上を選択してください。\n（--nodes P,P,... で位置を指定するか"},
      {{"harvest", "--keyword", "neko", "--out", out, "--top", "2"},
       "中分類、小分類は１つ以上を選択してください。\n（大分類 2 の中分類・小分類がまだ"},
      {{"harvest", "--keyword", "neko", "--out", out, "--top", "1", "--nodes", "7"}, "--nodes"},
      // One range for every number out of it, as the database has it.
      {{"harvest", "--keyword", "neko", "--out", out, "--top", "19", "--nodes", "all"},
       "--top must be a whole number from 0 to 18 (see gleanory categories), not 19\n"},
      {{"harvest", "--keyword", "neko", "--out", out, "--top", "-1", "--nodes", "all"},
       "--top must be a whole number from 0 to 18 (see gleanory categories), not -1\n"},
      {{"harvest", "--keyword", "neko", "--out", out, "--top", "one"},
       "--top must be a whole number (see gleanory categories), not \"one\""},
      {{"categories", "--top", "0"},
       "--top must be a whole number from 1 to 18 (see gleanory categories), not 0\n"},
      {{"categories", "--top", "19"},
       "--top must be a whole number from 1 to 18 (see gleanory categories), not 19\n"},
      {{"harvest", "--keyword", "neko", "--out", home_.path().string() + "/db/"},
       "--out must name a file"},
      {{"harvest", "--keyword", "neko", "--out", busy.string()},
       "使用中の為\n開くことができませんでした。\n" + busy.string() + "\n"},
      {{"harvest", "--keyword", "neko", "--out", readOnly.string()},
       notWritable + readOnly.string() + "\n"},
      {{"harvest", "--keyword", "neko", "--out", (closedFolder / "old.csv").string()},
       notWritable + (closedFolder / "old.csv").string() + "\n"},
      {{"harvest", "--keyword", "neko", "--out", home_.path().string() + "/no/such/folder/x.csv"},
       "cannot create the result file"},
      {{"harvest", "--keyword", "neko", "--out", out, "--encoding", "sjis"}, "--encoding"},
      {{"init-db"}, "--force"},
      {{"frobnicate"}, "unknown command"},
  };
  for (const Case& c : cases) {
    const Finished run = Gleanory(c.arguments);
    EXPECT_EQ(run.exitCode, 3) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // A GLEANORY_PAUSE_MS value such as "soon" is refused with exit 3, and the message names the
  // variable.
  environment_["GLEANORY_PAUSE_MS"] = "soon";
  const Finished badSetting = Gleanory({"harvest", "--keyword", "neko", "--out", out});
  EXPECT_EQ(badSetting.exitCode, 3);
  EXPECT_NE(badSetting.err.find("GLEANORY_PAUSE_MS"), std::string::npos) << badSetting.err;
  // None of the failed runs above reached the site, and the protected files were left as they
  // were.
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(ReadFileBytes(readOnly), "old");
  EXPECT_EQ(test::FileNames(closedFolder), std::vector<std::string>{"old.csv"});
  chmod(closedFolder.c_str(), 0755);  // so that the folder can be removed
}

TEST_F(CliTest, CategoriesListsPositionsCaptionsAndCodes) {
  InitDatabase();
  // The top-level list shows positions 1 to 18, right-aligned before each caption. With --top 1,
  // each node shows its position, its indented caption and its code in brackets.
  const Finished list = Gleanory({"categories"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("  1  エンターテインメントと趣味\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find(" 18  おしゃべり、雑談\n"), std::string::npos) << list.out;
  const Finished tree = Gleanory({"categories", "--top", "1"});
  EXPECT_EQ(tree.exitCode, 0) << tree.err;
  EXPECT_NE(
      tree.out.find("       0   ペット  [100]\n       1     猫  [101]\n       2     犬  [202]\n"),
      std::string::npos)
      << tree.out;
  EXPECT_EQ(Gleanory({"--help"}).exitCode, 0);
  // The help text lists exit code 143 for SIGTERM, which matches the 128 plus the signal that Wait
  // computes.
  EXPECT_NE(ReadFileBytes(OutFile()).find("143  stopped by SIGTERM"), std::string::npos);
}

TEST_F(CliTest, ImportCategoriesFillsTheTreeOrKeepsItWhenTheFetchFails) {
  InitDatabase();
  // The directory page from the test server fills the tree. The run exits 0 even though it reports
  // skipped entries, such as a top-level category that does not exist.
  server_.SetRoutes({Route{.target = "/dir/dir_list.php", .file = test::DirectoryFixture()}});
  const Finished imported = Gleanory({"import-categories"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_NE(imported.err.find("Skipped "), std::string::npos) << imported.err;
  EXPECT_NE(imported.err.find("存在しない大分類"), std::string::npos) << imported.err;
  const Finished tree = Gleanory({"categories", "--top", "1"});
  EXPECT_NE(tree.out.find("       0   芸能人  [2078297514]\n"), std::string::npos) << tree.out;

  // When the fetch fails, the run exits 2 and the tree listed afterwards is unchanged.
  // import-categories refuses --force with exit 3.
  environment_["GLEANORY_MAIN_HOST"] = "127.0.0.1:" + std::to_string(test::ClosedLocalPort());
  const Finished failed = Gleanory({"import-categories"});
  EXPECT_EQ(failed.exitCode, 2) << failed.err;
  EXPECT_EQ(Gleanory({"categories", "--top", "1"}).out, tree.out);
  EXPECT_EQ(Gleanory({"import-categories", "--force"}).exitCode, 3);
}

}  // namespace
}  // namespace gleanory
