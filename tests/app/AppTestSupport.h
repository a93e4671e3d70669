#pragma once

// Shared pieces of the window tests: the Qt application on the offscreen
// platform, dialogs answered by the test, and a home folder with a category
// database.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "app/TFrmMain.h"
#include "app/UserDialogs.h"
#include "site/SiteConfig.h"
#include "store/CategoryDatabase.h"

namespace gleanory::test {

// One message box or dialog as the window asked for it (UTF-8 texts).
struct Shown {
  std::string kind;  // "information", "plain", "question", "save"
  std::string text;
  std::string title;
  bool defaultNo = false;

  bool operator==(const Shown& other) const {
    return kind == other.kind && text == other.text && title == other.title;
  }
};

std::ostream& operator<<(std::ostream& out, const Shown& shown);

inline Shown Info(const std::string& text, const std::string& title) {
  return {"information", text, title};
}
inline Shown Ask(const std::string& text, const std::string& title) {
  return {"question", text, title};
}

// Answers in the user's place and remembers what was shown.
class FakeDialogs : public UserDialogs {
 public:
  void Information(const QString& text, const QString& title) override;
  void Plain(const QString& text, const QString& title) override;
  bool Question(const QString& text, const QString& title, bool defaultNo) override;
  QString SaveFileName(const QString& title, const QString& filter,
                       const QString& fileName) override;
  void OpenDocument(const QString& path, std::function<void(bool opened)> done) override;

  // Shown boxes other than the save dialog.
  std::vector<Shown> Boxes() const;

  std::vector<Shown> shown;
  std::deque<bool> answers;  // one per question; No once they run out
  QString saveAs;            // the save dialog's answer (empty: cancelled)
  std::string saveFilter;    // what the save dialog was given
  std::string proposedName;
  std::vector<std::string> opened;               // every path asked for
  bool openFails = false;                        // no program takes the file
  std::function<void(const Shown&)> whileShown;  // runs while a box is up
};

// A home folder (GLEANORY_HOME) holding db/qvd_data.db, whose top-level
// category 1 holds, by tree position:
//   0 ペット (100): 1 猫 (101), 2 犬 (102)
//   3 鳥 (300), without sub-categories
//   4 魚 (400): 5 金魚 (401), 6 鯉 (402), 7 メダカ (403)
// and whose top-level category 2 holds two middle categories without
// sub-categories: 0 犬用品 (500), 1 猫用品 (600).
// The site is the local test site at `siteHost` with no pauses.
class WindowHome {
 public:
  explicit WindowHome(bool withDatabase = true);

  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path SettingsPath() const;
  std::filesystem::path DatabasePath() const;
  void PointSiteAt(const std::string& host, const std::string& caFile);
  void WriteSettings(const std::string& utf8Lines) const;

  std::unique_ptr<TFrmMain> OpenWindow(FakeDialogs& dialogs) const;

 private:
  TempDir dir_;
  ScopedEnv env_;
};

// The window's control `name`.
template <typename Control>
Control* Find(QWidget& window, const char* name) {
  auto* control = window.findChild<Control*>(name);
  if (control == nullptr) ADD_FAILURE() << "no control " << name;
  return control;
}

// The marks shown by the tree control, "1"/"0" per node in node order.
std::string ShownMarks(QTreeWidget& tree);
// The marks of the window's category tree.
std::string TreeMarks(const TFrmMain& window);

// Clicks the check box of the tree item at node `position` as the user does.
void ClickCheckBox(QTreeWidget& tree, int position);
// Clicks the caption of the tree item at node `position`.
void ClickCaption(QTreeWidget& tree, int position);
QTreeWidgetItem* ItemAt(QTreeWidget& tree, int position);

// Processes events until `done` or 30 s have passed; false on time-out.
bool WaitFor(const std::function<bool()>& done);

}  // namespace gleanory::test
