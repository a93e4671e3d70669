// The hidden maintenance command: rebuilds the sub-category table from the
// site's category directory page.

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <stdexcept>

#include "app/TFrmMain.h"
#include "app/UserDialogs.h"
#include "harvest/CategoryImport.h"

namespace gleanory {
namespace {

constexpr char kDoneText[] = "終了";
constexpr char kDoneTitle[] = "Gleanory";
constexpr char kNoOpenDatabase[] =
    "The category database is not open, so the categories cannot be imported: check "
    "db/qvd_data.db and restart the program.";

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

}  // namespace gleanory
