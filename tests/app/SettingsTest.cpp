// The last conditions: restored from the settings file after the window
// has appeared, saved when it closes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include "AppTestSupport.h"
#include "KeywordCases.h"
#include "site/CodePage.h"
#include "store/SettingsFile.h"

namespace gleanory {
namespace {

using test::Find;

// Each test gets its own home folder and fake dialogs for its whole run, so every window a test
// opens reads and writes the same settings file, and one window can save what the next one
// restores.
class SettingsTest : public ::testing::Test {
 protected:
  // Opens a new window on home_; any message box it raises is recorded in dialogs_ instead of
  // being shown.
  std::unique_ptr<TFrmMain> Open() { return home_.OpenWindow(dialogs_); }

  std::string Read(std::string_view key) const {
    return AnsiToUTF8(SettingsFile(home_.SettingsPath()).ReadString("Config", key, "<none>"));
  }

  test::WindowHome home_;
  test::FakeDialogs dialogs_;
};

// With only the section header, every control falls back to its first choice, the select-all box
// stays disabled, and no message is reported.
TEST_F(SettingsTest, ASectionWithoutKeysRestoresEveryDefault) {
  home_.WriteSettings("[Config]\r\n");
  auto window = Open();
  EXPECT_EQ(Find<QLineEdit>(*window, "txtWord")->text(), "");
  EXPECT_EQ(Find<QComboBox>(*window, "cmbSort")->currentIndex(), 0);
  EXPECT_TRUE(Find<QRadioButton>(*window, "rdWord1")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*window, "rdTime1")->isChecked());
  EXPECT_EQ(Find<QComboBox>(*window, "cmbCtgr")->currentIndex(), 0);
  EXPECT_FALSE(Find<QCheckBox>(*window, "chkItem")->isEnabled());
  EXPECT_TRUE(dialogs_.shown.empty());
}

// SelWord and SelTime are stored as zero-based button indexes, so 1 checks rdWord2 and 4 checks
// rdTime5, which in turn enables cmbDate1.
TEST_F(SettingsTest, RestoresEveryCondition) {
  home_.WriteSettings(
      "[Config]\r\nWord=猫　の 餌\r\nSort=5\r\nSelWord=1\r\nSelTime=4\r\n"
      "BeginTime=2003/12/31\r\nEndTime=2010/05/06\r\nCategory=1\r\nTreeList=01000110\r\n");
  auto window = Open();
  EXPECT_EQ(Find<QLineEdit>(*window, "txtWord")->text(), "猫　の 餌");
  EXPECT_EQ(Find<QComboBox>(*window, "cmbSort")->currentIndex(), 5);
  EXPECT_TRUE(Find<QRadioButton>(*window, "rdWord2")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*window, "rdTime5")->isChecked());
  EXPECT_TRUE(Find<QDateEdit>(*window, "cmbDate1")->isEnabled());
  // A start before 2004/01/01 is ignored; the end still comes back.
  EXPECT_EQ(Find<QDateEdit>(*window, "cmbDate1")->date(), QDate(2004, 1, 1));
  EXPECT_EQ(Find<QDateEdit>(*window, "cmbDate2")->date(), QDate(2010, 5, 6));
  EXPECT_EQ(Find<QComboBox>(*window, "cmbCtgr")->currentIndex(), 1);
  EXPECT_TRUE(Find<QCheckBox>(*window, "chkItem")->isEnabled());
  // Each node takes its own mark; groups chosen in part are opened, and
  // the first marked node is selected.
  auto* tree = Find<QTreeWidget>(*window, "TreeView");
  // The marks read from the window and the marks drawn in the tree must agree. Items 0 and 4 are
  // expanded, item 1 is current because it holds the first "1", and chkItem stays unchecked
  // because not every mark is set.
  EXPECT_EQ(test::TreeMarks(*window), "01000110");
  EXPECT_EQ(test::ShownMarks(*tree), "01000110");
  EXPECT_TRUE(test::ItemAt(*tree, 0)->isExpanded());
  EXPECT_TRUE(test::ItemAt(*tree, 4)->isExpanded());
  EXPECT_EQ(tree->currentItem(), test::ItemAt(*tree, 1));
  EXPECT_FALSE(Find<QCheckBox>(*window, "chkItem")->isChecked());
}

// Category 1 has eight tree nodes in this home, so TreeList is read by position up to eight marks,
// and select-all is checked only when all eight come out as "1".
TEST_F(SettingsTest, TreeListsOfEveryLength) {
  struct Case {
    const char* treeList;
    const char* marks;
    bool selectAll;
  };
  const Case cases[] = {
      {"011", "01100000", false},        // shorter: the rest stays unchecked
      {"1111111100", "11111111", true},  // longer: the rest is ignored
      {"11111111", "11111111", true},    // all "1": the select-all box
      {"1111111x", "11111110", false},   // anything but "1" is unchecked
  };
  for (const Case& c : cases) {
    // Each case overwrites the settings file and opens a fresh window, so no case sees the marks
    // of the one before.
    home_.WriteSettings(std::string("[Config]\r\nCategory=1\r\nTreeList=") + c.treeList + "\r\n");
    auto window = Open();
    EXPECT_EQ(test::TreeMarks(*window), c.marks) << c.treeList;
    EXPECT_EQ(Find<QCheckBox>(*window, "chkItem")->isChecked(), c.selectAll) << c.treeList;
  }
}

// Values that are out of range or not numeric are not clamped. The combo boxes end with no current
// item (-1), the radio groups keep their first button, and with no category the tree is empty
// while chkItem is enabled.
TEST_F(SettingsTest, OutOfRangeValuesLeaveNothingSelected) {
  home_.WriteSettings("[Config]\r\nSort=11\r\nSelWord=x\r\nSelTime=9\r\nCategory=99\r\n");
  auto window = Open();
  EXPECT_EQ(Find<QComboBox>(*window, "cmbSort")->currentIndex(), -1);
  EXPECT_TRUE(Find<QRadioButton>(*window, "rdWord1")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*window, "rdTime1")->isChecked());
  EXPECT_EQ(Find<QComboBox>(*window, "cmbCtgr")->currentIndex(), -1);
  EXPECT_EQ(window->Tree().Count(), 0u);
  EXPECT_TRUE(Find<QCheckBox>(*window, "chkItem")->isEnabled());
}

// Of 2050 marked nodes only the first 2047 marks are taken, so the last three nodes stay unchecked
// and select-all stays off.
TEST_F(SettingsTest, ATreeListIsReadUpTo2047Marks) {
  // Top-level category 2 with 2050 nodes, every one marked in the file.
  {
    // The database is filled and closed inside this block, before the window opens and reads it.
    CategoryDatabase database(home_.DatabasePath());
    std::vector<SubCategoryRow> rows;
    for (int i = 1; i <= 2050; ++i) rows.push_back({2, i, 0, "n" + std::to_string(i), "9"});
    database.ReplaceSubCategories(rows);
  }
  home_.WriteSettings("[Config]\r\nCategory=2\r\nTreeList=" + std::string(2050, '1') + "\r\n");
  auto window = Open();
  EXPECT_EQ(test::TreeMarks(*window), std::string(2047, '1') + "000");
  EXPECT_FALSE(Find<QCheckBox>(*window, "chkItem")->isChecked());
}

TEST_F(SettingsTest, ClosingTheIdleWindowSavesTheConditions) {
  home_.WriteSettings("[Config]\r\nBeginTime=2005/06/07\r\nEndTime=2006/07/08\r\n");
  auto window = Open();
  // The keyword is saved trimmed at both ends with its inner space kept. Each radio button is
  // saved as its number minus one: rdWord2 as 1, rdTime3 as 2.
  Find<QLineEdit>(*window, "txtWord")->setText("  猫 犬 ");
  Find<QComboBox>(*window, "cmbSort")->setCurrentIndex(3);
  Find<QRadioButton>(*window, "rdWord2")->setChecked(true);
  Find<QRadioButton>(*window, "rdTime3")->setChecked(true);
  Find<QComboBox>(*window, "cmbCtgr")->setCurrentIndex(1);
  // The test calls the handler itself after setting the index, then checks node 1, which saves
  // TreeList as 01000000 over the eight nodes.
  window->cmbCtgrClick();
  test::ClickCheckBox(*Find<QTreeWidget>(*window, "TreeView"), 1);

  // close() returning true means the window let itself close; closing is what writes the settings.
  EXPECT_TRUE(window->close());
  EXPECT_EQ(Read("Word"), "猫 犬");
  EXPECT_EQ(Read("Sort"), "3");
  EXPECT_EQ(Read("SelWord"), "1");
  EXPECT_EQ(Read("SelTime"), "2");
  EXPECT_EQ(Read("Category"), "1");
  EXPECT_EQ(Read("TreeList"), "01000000");
  // Without the date range the old dates stay as they were.
  EXPECT_EQ(Read("BeginTime"), "2005/06/07");
  EXPECT_EQ(Read("EndTime"), "2006/07/08");
  EXPECT_TRUE(dialogs_.shown.empty());
}

// The file stays in code page 932; what the code page lacks is carried, and
// every keyword comes back exactly as it was typed.
TEST_F(SettingsTest, KeywordsComeBackExactly) {
  // Each case is one round of typing, closing and reopening. When code page 932 holds the text,
  // the stored bytes equal the plain conversion. In every case CarriedAnsiToUTF8 brings back the
  // typed UTF-8, and a new window shows it again.
  for (const test::KeywordCase& c : test::kKeywordCases) {
    const QString typed = QString::fromUtf8(c.typed);
    auto window = Open();
    Find<QLineEdit>(*window, "txtWord")->setText(typed);
    EXPECT_TRUE(window->close());
    const std::string stored = SettingsFile(home_.SettingsPath()).ReadString("Config", "Word", "");
    if (c.heldByCodePage932) {
      EXPECT_EQ(stored, UTF8ToAnsi(c.typed)) << c.typed;
    }
    EXPECT_EQ(CarriedAnsiToUTF8(stored), c.typed);
    EXPECT_EQ(Find<QLineEdit>(*Open(), "txtWord")->text(), typed);
  }
}

TEST_F(SettingsTest, TheDateRangeIsSavedWithItsDates) {
  auto window = Open();
  // rdTime5 saves SelTime as 4 and both dates as yyyy/MM/dd. An empty keyword and an empty tree
  // are still written, as empty strings rather than missing keys.
  Find<QRadioButton>(*window, "rdTime5")->setChecked(true);
  Find<QDateEdit>(*window, "cmbDate1")->setDate(QDate(2008, 9, 10));
  Find<QDateEdit>(*window, "cmbDate2")->setDate(QDate(2009, 10, 11));
  EXPECT_TRUE(window->close());
  EXPECT_EQ(Read("SelTime"), "4");
  EXPECT_EQ(Read("BeginTime"), "2008/09/10");
  EXPECT_EQ(Read("EndTime"), "2009/10/11");
  EXPECT_EQ(Read("TreeList"), "");
  EXPECT_EQ(Read("Word"), "");
}

// The home's db folder holds no database file. The window reports the database path in a single
// box, never becomes visible, and writes no settings file.
TEST(SettingsWithoutDatabaseTest, TheWindowSaysSoAndEndsWithoutWritingSettings) {
  test::WindowHome home(false);
  std::filesystem::create_directories(home.path() / "db");
  test::FakeDialogs dialogs;
  auto window = home.OpenWindow(dialogs);
  EXPECT_FALSE(window->DatabaseFound());
  EXPECT_EQ(dialogs.Boxes(),
            std::vector{
                test::Info("DBファイルの設定が正しくありません。\n管理者に確認してください。\n\n" +
                               home.DatabasePath().string(),
                           "設定エラー")});
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(std::filesystem::exists(home.SettingsPath()));
}

// A database file that cannot be used still counts as found. One box titled Gleanory names
// qvd_data.db, and the window opens, unlike the missing file above.
TEST(SettingsWithoutDatabaseTest, AnUnusableDatabaseIsReportedAndTheWindowOpens) {
  test::WindowHome home(false);
  std::filesystem::create_directories(home.path() / "db");
  test::WriteFileBytes(home.DatabasePath(), "not a database");
  test::FakeDialogs dialogs;
  auto window = home.OpenWindow(dialogs);
  EXPECT_TRUE(window->DatabaseFound());
  ASSERT_EQ(dialogs.Boxes().size(), 1u);
  EXPECT_EQ(dialogs.Boxes()[0].title, "Gleanory");
  EXPECT_NE(dialogs.Boxes()[0].text.find("qvd_data.db"), std::string::npos);
  EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace gleanory
