// Takes the documentation's screenshots of the window: at start, with the
// last conditions restored; the save dialog; during a run against the
// local test site; and the question that ends the run.
// Usage: app_screenshots <output folder>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "Fixtures.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "TestHttpsServer.h"
#include "app/QtTranslation.h"
#include "app/TFrmMain.h"
#include "app/UserDialogs.h"
#include "site/CodePage.h"
#include "store/CategoryDatabase.h"

namespace {

using namespace gleanory;

bool Save(const QPixmap& picture, const std::filesystem::path& path) {
  const bool saved = picture.save(QString::fromStdString(path.string()), "PNG");
  std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", path.c_str());
  return saved;
}

bool Save(QWidget& widget, const std::filesystem::path& path) {
  return Save(widget.grab(), path);
}

// Runs `answer` on the modal dialog once it is up and drawn.
void AnswerWhenUp(const std::function<void(QWidget&)>& answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    QTimer::singleShot(500, dialog, [dialog, answer] { answer(*dialog); });
  });
  poll->start(50);
}

// The real dialogs, in Japanese, answered by the script: the save dialog
// chooses the result file, every question is answered No, and each is
// photographed first.
class ScriptedDialogs : public DesktopDialogs {
 public:
  ScriptedDialogs(std::filesystem::path saveAs, std::filesystem::path out)
      : saveAs_(std::move(saveAs)), out_(std::move(out)) {}

  void Information(const QString&, const QString&) override {}
  void Plain(const QString&, const QString&) override {}
  bool Question(const QString& text, const QString& title, bool defaultNo) override {
    AnswerWhenUp([this](QWidget& box) {
      // The question over the window, as the user sees it.
      QWidget* window = box.parentWidget();
      const QRect area = window != nullptr ? window->frameGeometry().united(box.frameGeometry())
                                           : box.frameGeometry();
      const QPixmap screen =
          box.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
      ok_ = Save(screen.isNull() ? box.grab() : screen, out_ / "completion-question.png") && ok_;
      static_cast<QDialog&>(box).reject();
    });
    return DesktopDialogs::Question(text, title, defaultNo);
  }
  QString SaveFileName(const QString& title, const QString& filter,
                       const QString& fileName) override {
    AnswerWhenUp([this](QWidget& dialog) {
      ok_ = Save(dialog, out_ / "save-dialog.png") && ok_;
      auto& files = static_cast<QFileDialog&>(dialog);
      files.selectFile(QString::fromStdString(saveAs_.string()));
      QMetaObject::invokeMethod(&files, "accept");
    });
    return DesktopDialogs::SaveFileName(title, filter, fileName);
  }
  void OpenDocument(const QString&, std::function<void(bool)>) override {}

  bool ok() const { return ok_; }

 private:
  std::filesystem::path saveAs_;
  std::filesystem::path out_;
  bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: app_screenshots <output folder>\n");
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);
  QApplication app(argc, argv);
  InstallJapaneseQtTexts(app);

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
                                  "TreeList=1110100000\r\n"));

  // The save dialog opens in the home folder, beside an earlier result.
  test::WriteFileBytes(home.path() / "猫の質問.csv", UTF8ToAnsi("\"ID\"\r\n"));
  QDir::setCurrent(QString::fromStdString(home.path().string()));
  ScriptedDialogs dialogs(home.path() / "out.csv", out);
  TFrmMain window(dialogs, SiteConfig::FromEnvironment());
  dialogs.SetParent(&window);
  window.show();
  QTest::qWait(300);
  bool ok = Save(window, out / "window-start.png");

  window.findChild<QPushButton*>("btnAction")->click();
  auto* status = window.findChild<QLabel*>("lblStatus");
  // The second question of the first category: the bar has moved.
  const bool running =
      QTest::qWaitFor([status] { return status->text().contains(" : 2/約2件 取得中..."); }, 10000);
  if (!running) std::fprintf(stderr, "the run showed no progress\n");
  ok = running && Save(window, out / "window-running.png") && ok;
  // The two pages come late; then the run asks whether to open the file.
  const bool concluded = QTest::qWaitFor(
      [&window] { return window.findChild<QPushButton*>("btnAction")->isEnabled(); }, 30000);
  if (!concluded) std::fprintf(stderr, "the run did not end\n");
  return ok && concluded && dialogs.ok() ? 0 : 1;
}
