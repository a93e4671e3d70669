// Takes the documentation's screenshots of the window: at start, with the
// last conditions restored, and during a run against the local test site.
// Usage: app_screenshots <output folder>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "Fixtures.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "TestHttpsServer.h"
#include "app/TFrmMain.h"
#include "app/UserDialogs.h"
#include "site/CodePage.h"
#include "store/CategoryDatabase.h"

namespace {

using namespace gleanory;

// Chooses the result file and answers every question with No.
class ScriptedDialogs : public UserDialogs {
 public:
  explicit ScriptedDialogs(std::filesystem::path saveAs) : saveAs_(std::move(saveAs)) {}
  void Information(const QString&, const QString&) override {}
  void Plain(const QString&, const QString&) override {}
  bool Question(const QString&, const QString&, bool) override { return false; }
  QString SaveFileName(const QString&, const QString&, const QString&) override {
    return QString::fromStdString(saveAs_.string());
  }
  void OpenDocument(const QString&, std::function<void(bool)>) override {}

 private:
  std::filesystem::path saveAs_;
};

bool Save(QWidget& window, const std::filesystem::path& path) {
  const bool saved = window.grab().save(QString::fromStdString(path.string()), "PNG");
  std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", path.c_str());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: app_screenshots <output folder>\n");
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);
  QApplication app(argc, argv);

  test::TempDir home;
  test::TestHttpsServer server;
  test::TestHttpsServer::Route search;
  search.target = "/search*";
  search.file = test::SiteFixture("search-two.html");
  test::TestHttpsServer::Route question;
  question.target = "/qa/question_detail/*";
  question.status = 404;
  question.delaySeconds = 3;
  server.SetRoutes({search, question});

  test::ScopedEnv env;
  env.Set("GLEANORY_HOME", home.path().string());
  env.Set("GLEANORY_MAIN_HOST", server.host());
  env.Set("GLEANORY_QUESTION_HOST", server.host());
  env.Set("GLEANORY_CA_FILE", server.caFile().string());
  env.Set("GLEANORY_PAUSE_MS", "0");

  CreateCategoryDatabase(CategoryDatabasePath(home.path()), false);
  CategoryDatabase(CategoryDatabasePath(home.path()))
      .ReplaceSubCategories({{1, 1, 0, "芸能人", "1"},
                             {1, 1, 1, "俳優、女優", "2"},
                             {1, 1, 2, "お笑い芸人", "3"},
                             {1, 2, 0, "音楽", "4"},
                             {1, 2, 1, "邦楽", "5"},
                             {1, 2, 2, "洋楽", "6"},
                             {1, 2, 3, "クラシック", "7"},
                             {1, 3, 0, "映画", "8"},
                             {1, 3, 1, "邦画", "9"},
                             {1, 3, 2, "洋画", "10"}});
  test::WriteFileBytes(home.path() / "db" / "qvd.ini",
                       UTF8ToAnsi("[Config]\r\nWord=猫　写真\r\nSort=1\r\nCategory=1\r\n"
                                  "TreeList=0110100000\r\n"));

  ScriptedDialogs dialogs(home.path() / "out.csv");
  TFrmMain window(dialogs, SiteConfig::FromEnvironment());
  window.show();
  QTest::qWait(300);
  bool ok = Save(window, out / "window-start.png");

  window.findChild<QPushButton*>("btnAction")->click();
  auto* status = window.findChild<QLabel*>("lblStatus");
  const bool running =
      QTest::qWaitFor([status] { return status->text().contains("取得中..."); }, 10000);
  if (!running) std::fprintf(stderr, "the run showed no progress\n");
  ok = running && Save(window, out / "window-running.png") && ok;
  return ok ? 0 : 1;
}
