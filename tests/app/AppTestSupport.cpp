/*
 * Implements the shared window-test helpers. A gtest global environment builds one QApplication on
 * the offscreen platform before the first test and destroys it after the last. FakeDialogs logs
 * every box in `shown`, answers questions from the queued `answers` and calls `whileShown` with
 * each newly logged box. WindowHome points the program at a temporary home through environment
 * variables, seeds the category database and opens the window only after its deferred restore has
 * run. The tree helpers count nodes in QTreeWidgetItemIterator order, so positions match the
 * layout the header lists.
 */
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleOptionViewItem>
#include <cstdlib>
#include <ostream>

#include "site/CodePage.h"

namespace gleanory::test {
namespace {

// The Qt application of the test program, on the offscreen platform.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Qt picks its platform plugin when QApplication is constructed, so this must come first; the
    // last argument 1 overrides any value inherited from the shell.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv, so they are static and outlive app_.
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registered during static initialization, before RUN_ALL_TESTS runs; gtest owns and deletes the
// environment.
[[maybe_unused]] auto* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::string Utf8(const QString& text) {
  return text.toStdString();
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << shown.kind << " \"" << shown.title << "\": \"" << shown.text << "\"";
}

void FakeDialogs::Information(const QString& text, const QString& title) {
  shown.push_back({"information", Utf8(text), Utf8(title)});
  // The hook receives the entry just logged, so a test can inspect or drive the window while it
  // waits on the box.
  if (whileShown) whileShown(shown.back());
}

void FakeDialogs::Plain(const QString& text, const QString& title) {
  shown.push_back({"plain", Utf8(text), Utf8(title)});
  if (whileShown) whileShown(shown.back());
}

bool FakeDialogs::Question(const QString& text, const QString& title, bool defaultNo) {
  shown.push_back({"question", Utf8(text), Utf8(title), defaultNo});
  if (whileShown) whileShown(shown.back());
  // Any question beyond the queued answers gets No.
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

QString FakeDialogs::SaveFileName(const QString& title, const QString& filter,
                                  const QString& fileName) {
  // Logged with an empty text and kind "save" so Boxes can leave it out.
  shown.push_back({"save", "", Utf8(title)});
  saveFilter = Utf8(filter);
  proposedName = Utf8(fileName);
  return saveAs;
}

void FakeDialogs::OpenDocument(const QString& path, std::function<void(bool opened)> done) {
  opened.push_back(Utf8(path));
  // Reports before returning: failure when openFails is set, success otherwise.
  done(!openFails);
}

std::vector<Shown> FakeDialogs::Boxes() const {
  std::vector<Shown> boxes;
  for (const Shown& box : shown)
    if (box.kind != "save") boxes.push_back(box);
  return boxes;
}

WindowHome::WindowHome(bool withDatabase) {
  // Everything the program places under GLEANORY_HOME lands in the temporary folder.
  env_.Set("GLEANORY_HOME", dir_.path().string());
  env_.Set("GLEANORY_PAUSE_MS", "0");
  // Site overrides from the surrounding environment are removed; only PointSiteAt sets them again.
  env_.Unset("GLEANORY_MAIN_HOST");
  env_.Unset("GLEANORY_QUESTION_HOST");
  env_.Unset("GLEANORY_CA_FILE");
  if (!withDatabase) return;
  CreateCategoryDatabase(DatabasePath(), false);
  CategoryDatabase database(DatabasePath());
  // The rows are read here as (top-level, middle, sub, caption, code), with sub 0 for a middle
  // category itself; under top-level 1 they give the eight tree positions 0 ペット through 7 メダカ.
  database.ReplaceSubCategories({{1, 1, 0, "ペット", "100"},
                                 {1, 1, 1, "猫", "101"},
                                 {1, 1, 2, "犬", "102"},
                                 {1, 2, 0, "鳥", "300"},
                                 {1, 3, 0, "魚", "400"},
                                 {1, 3, 1, "金魚", "401"},
                                 {1, 3, 2, "鯉", "402"},
                                 {1, 3, 3, "メダカ", "403"},
                                 {2, 1, 0, "犬用品", "500"},
                                 {2, 2, 0, "猫用品", "600"}});
}

std::filesystem::path WindowHome::SettingsPath() const {
  return dir_.path() / "db" / "qvd.ini";
}

std::filesystem::path WindowHome::DatabasePath() const {
  return CategoryDatabasePath(dir_.path());
}

void WindowHome::PointSiteAt(const std::string& host, const std::string& caFile) {
  env_.Set("GLEANORY_MAIN_HOST", host);
  env_.Set("GLEANORY_QUESTION_HOST", host);
  // An empty caFile leaves GLEANORY_CA_FILE unset, as the constructor left it.
  if (!caFile.empty()) env_.Set("GLEANORY_CA_FILE", caFile);
}

void WindowHome::WriteSettings(const std::string& utf8Lines) const {
  // Tests write UTF-8, and the file receives the bytes that UTF8ToAnsi produces from it.
  WriteFileBytes(SettingsPath(), UTF8ToAnsi(utf8Lines));
}

std::unique_ptr<TFrmMain> WindowHome::OpenWindow(FakeDialogs& dialogs) const {
  // SiteConfig reads the environment here, so PointSiteAt must be called before OpenWindow.
  auto window = std::make_unique<TFrmMain>(dialogs, SiteConfig::FromEnvironment());
  window->show();
  // The restore step runs on the message posted by the first show.
  QCoreApplication::processEvents();
  // A second pass handles events that were posted while the first pass was running.
  QCoreApplication::processEvents();
  return window;
}

QTreeWidgetItem* ItemAt(QTreeWidget& tree, int position) {
  QTreeWidgetItemIterator it(&tree);
  // The iterator visits every item in pre-order, whether or not it is expanded, so position 1 is 猫
  // under ペット.
  for (int i = 0; *it != nullptr; ++it, ++i)
    if (i == position) return *it;
  // A position past the last node records a non-fatal failure and yields null, which callers then
  // ASSERT on.
  ADD_FAILURE() << "no tree node at " << position;
  return nullptr;
}

std::string ShownMarks(QTreeWidget& tree) {
  std::string marks;
  for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it)
    marks += (*it)->checkState(0) == Qt::Checked ? '1' : '0';
  return marks;
}

std::string TreeMarks(const TFrmMain& window) {
  std::string marks;
  // Reads the window's own tree model rather than the widget, so a test can compare it with
  // ShownMarks.
  for (std::size_t i = 0; i < window.Tree().Count(); ++i)
    marks += window.Tree().IsMarked(i) ? '1' : '0';
  return marks;
}

namespace {

// Asks the current style where it draws the check indicator for a checkable item with text, so the
// clicks follow the style's metrics instead of fixed offsets.
QRect CheckBoxRect(QTreeWidget& tree, QTreeWidgetItem* item) {
  QStyleOptionViewItem option;
  option.initFrom(&tree);
  option.rect = tree.visualItemRect(item);
  option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = item->text(0);
  return tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
}

}  // namespace

void ClickCheckBox(QTreeWidget& tree, int position) {
  QTreeWidgetItem* item = ItemAt(tree, position);
  ASSERT_NE(item, nullptr);
  // Scrolling first keeps the item's rectangle inside the viewport, where the click is delivered.
  tree.scrollToItem(item);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CheckBoxRect(tree, item).center());
}

void ClickCaption(QTreeWidget& tree, int position) {
  QTreeWidgetItem* item = ItemAt(tree, position);
  ASSERT_NE(item, nullptr);
  const QRect row = tree.visualItemRect(item);
  const QRect box = CheckBoxRect(tree, item);
  // A point 20 pixels right of the box, on the row's centre line, falls on the caption rather than
  // the indicator.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                    QPoint(box.right() + 20, row.center().y()));
}

bool WaitFor(const std::function<bool()>& done) {
  return QTest::qWaitFor(done, 30000);
}

}  // namespace gleanory::test
