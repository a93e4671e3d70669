// The real dialogs: Qt's texts in Japanese, the save dialog's size, and
// opening a file through the desktop's opener (a stand-in xdg-open on PATH).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "app/QtTranslation.h"
#include "app/UserDialogs.h"

namespace gleanory {
namespace {

// Runs `inspect` on the save dialog once it is up, then closes it.
QString WhileTheSaveDialogIsUp(const QString& fileName,
                               const std::function<void(QFileDialog&)>& inspect) {
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    poll.stop();
    inspect(*dialog);
    dialog->reject();
  });
  poll.start();
  DesktopDialogs dialogs;
  return dialogs.SaveFileName("保存先", "CSVファイル (*.csv)", fileName);
}

class JapaneseQtTextsTest : public ::testing::Test {
 protected:
  JapaneseQtTextsTest() : translator_(InstallJapaneseQtTexts(*QCoreApplication::instance())) {}
  ~JapaneseQtTextsTest() override {
    if (translator_ == nullptr) return;
    QCoreApplication::removeTranslator(translator_);
    delete translator_;
  }

  QTranslator* translator_;
};

TEST_F(JapaneseQtTextsTest, StandardButtonsReadInJapanese) {
  ASSERT_NE(translator_, nullptr) << "qtbase_ja is not installed (qt6-translations-l10n)";
  QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith("はい"))
      << box.button(QMessageBox::Yes)->text().toStdString();
  EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith("いいえ"))
      << box.button(QMessageBox::No)->text().toStdString();
}

TEST_F(JapaneseQtTextsTest, TheSaveDialogReadsInJapaneseAndShowsItsColumnsWhole) {
  ASSERT_NE(translator_, nullptr);
  // A folder whose one file has a long name.
  test::TempDir folder;
  test::WriteFileBytes(folder.path() / "2024年5月の猫と犬の質問とベストアンサー一覧.csv", "x");
  bool inspected = false;
  const QString proposed = QString::fromStdString((folder.path() / "一覧.csv").string());
  const QString chosen = WhileTheSaveDialogIsUp(proposed, [&](QFileDialog& dialog) {
    inspected = true;
    EXPECT_GE(dialog.width(), DesktopDialogs::kSaveDialogSize.width());
    EXPECT_GE(dialog.height(), DesktopDialogs::kSaveDialogSize.height());
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    const QString save = buttons->button(QDialogButtonBox::Save)->text();
    EXPECT_TRUE(save.startsWith("保存")) << save.toStdString();
    auto* list = dialog.findChild<QTreeView*>();
    ASSERT_NE(list, nullptr);
    // The folder is read and the columns are laid out in the background.
    ASSERT_TRUE(test::WaitFor([list] { return list->model()->rowCount(list->rootIndex()) == 1; }));
    QHeaderView* header = list->header();
    // Every column at least as wide as its heading and its file's value.
    const auto narrowColumns = [list, header] {
      std::vector<std::string> narrow;
      for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const QModelIndex cell = list->model()->index(0, column, list->rootIndex());
        QStyleOptionViewItem option;
        option.initFrom(list);
        const int needed = std::max(header->sectionSizeHint(column),
                                    list->itemDelegate()->sizeHint(option, cell).width());
        if (header->sectionSize(column) < needed)
          narrow.push_back(
              header->model()->headerData(column, Qt::Horizontal).toString().toStdString());
      }
      return narrow;
    };
    test::WaitFor([&narrowColumns] { return narrowColumns().empty(); });
    EXPECT_EQ(narrowColumns(), std::vector<std::string>{});
    // All of them side by side within the list.
    EXPECT_LE(header->length(), list->viewport()->width());
  });
  EXPECT_TRUE(inspected);
  EXPECT_TRUE(chosen.isEmpty()) << "a closed dialog chooses nothing";
}

class OpenDocumentTest : public ::testing::Test {
 protected:
  OpenDocumentTest() { env_.Set("PATH", bin_.path().string()); }

  // An xdg-open that notes its argument and ends with `status`.
  void InstallOpener(int status) {
    test::WriteFileBytes(bin_.path() / "xdg-open", "#!/bin/sh\nprintf %s \"$1\" > \"" +
                                                       Marker().string() + "\"\nexit " +
                                                       std::to_string(status) + "\n");
    std::filesystem::permissions(bin_.path() / "xdg-open", std::filesystem::perms::owner_all);
  }

  std::filesystem::path Marker() const { return dir_.path() / "opened.txt"; }

  // What the dialogs report for opening `path`.
  std::optional<bool> Open(const std::string& path) {
    std::optional<bool> result;
    DesktopDialogs dialogs;
    dialogs.OpenDocument(QString::fromStdString(path), [&result](bool opened) { result = opened; });
    EXPECT_TRUE(test::WaitFor([&result] { return result.has_value(); }));
    // The ended opener frees itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
  }

  test::TempDir bin_;
  test::TempDir dir_;
  test::ScopedEnv env_;
};

TEST_F(OpenDocumentTest, TheOpenersAnswerIsReported) {
  const std::string path = (dir_.path() / "一覧.csv").string();
  InstallOpener(0);
  EXPECT_EQ(Open(path), true);
  EXPECT_EQ(test::ReadFileBytes(Marker()), path);
  // xdg-open ends with 3 when no program is associated with the file.
  InstallOpener(3);
  EXPECT_EQ(Open(path), false);
}

TEST_F(OpenDocumentTest, NoOpenerAtAllIsAFailure) {
  EXPECT_EQ(Open((dir_.path() / "x.csv").string()), false);
}

}  // namespace
}  // namespace gleanory
