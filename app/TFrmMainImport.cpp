// The category directory import: the hidden maintenance command, and the
// fetch that the tree area offers while the chosen top-level category has
// no middle categories (a database just made by init-db).

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidget>
#include <stdexcept>

#include "app/TFrmMain.h"
#include "app/UserDialogs.h"
#include "harvest/CategoryImport.h"
#include "harvest/RunMessages.h"

namespace gleanory {
namespace {

constexpr char kDoneText[] = "終了";
constexpr char kDoneTitle[] = "Gleanory";
constexpr char kErrorTitle[] = "Error";
constexpr char kNoOpenDatabase[] =
    "The category database is not open, so the categories cannot be imported: check "
    "db/qvd_data.db and restart the program.";
constexpr char kNoCategoriesText[] =
    "この大分類には中分類がありません。\n"
    "Vexlo!Pondio のカテゴリ一覧を\n取得すると、ここに表示されます。";
constexpr char kFetchText[] = "カテゴリ一覧を取得";
constexpr char kFetchingText[] = "カテゴリ一覧を取得しています...";
constexpr char kStopFetchText[] = "中止";

// The closing message: "終了", and what was left out when a heading named
// no top-level category.
QString DoneText(const CategoryImportResult& result) {
  QString text = kDoneText;
  if (result.rowsSkipped == 0) return text;
  QStringList headings;
  for (const std::string& heading : result.unknownHeadings)
    headings << QString::fromStdString(heading);
  return text +
         QString("\n大分類が見つからない見出しの分類 %1 件は取り込みませんでした。")
             .arg(result.rowsSkipped) +
         (headings.isEmpty() ? QString() : "\n" + headings.join("、"));
}

}  // namespace

void TFrmMain::btnGetCategoryClick() {
  if (!database_) throw std::runtime_error(kNoOpenDatabase);
  const CategoryImportResult result =
      ImportCategories(*database_, site_, CategoryDirectoryFile(site_.home),
                       [] { QCoreApplication::processEvents(); });
  dialogs_.Plain(DoneText(result), kDoneTitle);
  lblStatus->clear();
}

void TFrmMain::UpdateCategoryOffer() {
  const bool fetching = FetchingCategories();
  const bool offer = fetching || (database_ && cmbCtgr->currentIndex() > 0 && tree_.Count() == 0);
  lblNoCategories->setText(fetching ? kFetchingText : kNoCategoriesText);
  btnFetchCategories->setText(fetching ? kStopFetchText : kFetchText);
  lblNoCategories->setVisible(offer);
  btnFetchCategories->setVisible(offer);
}

void TFrmMain::btnFetchCategoriesClick() {
  if (directoryFetch_) {
    directoryFetch_->Stop();
    return;
  }
  if (!database_) throw std::runtime_error(kNoOpenDatabase);
  directoryFetch_ = std::make_unique<DirectoryFetch>(site_, CategoryDirectoryFile(site_.home));
  connect(
      directoryFetch_.get(), &DirectoryFetch::Finished, this,
      [this](bool fetched, bool stopped) { Guard([&] { CategoriesFetched(fetched, stopped); }); });
  LockForCategoryFetch(true);
}

void TFrmMain::LockForCategoryFetch(bool locked) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{grp01, grp02, cmbCtgr, TreeView, btnAction, btnClear})
    control->setEnabled(!locked);
  EnableTreeButtons(!locked && cmbCtgr->currentIndex() > 0);
  if (locked) {
    lblStatus->setText(kFetchingText);
    prgBar->setRange(0, 0);  // a busy bar while the page comes
  } else {
    lblStatus->clear();
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
  }
  UpdateCategoryOffer();
}

void TFrmMain::CategoriesFetched(bool fetched, bool stopped) {
  // Released once this signal of it has been handled.
  directoryFetch_.release()->deleteLater();
  LockForCategoryFetch(false);
  if (stopped) return;  // the table stays as it was
  if (fetched) {
    try {
      ReadCategoryDirectory(*database_, site_, CategoryDirectoryFile(site_.home));
      // The tree of the chosen top-level category, as when it is chosen.
      cmbCtgrClick();
      return;
    } catch (const CategoryImportError&) {
      // A page without categories (an error page): as if the site were unreachable.
    }
  }
  dialogs_.Information(messages::kSiteUnreachable, kErrorTitle);
}

}  // namespace gleanory
