// The conditions panel: the time range enabling the date pickers, the
// keyword box's double click, and Clear.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "AppTestSupport.h"

namespace gleanory {
namespace {

using test::Find;

// Each test gets a new home holding the seeded database and a newly opened window.
class ConditionsTest : public ::testing::Test {
 protected:
  // OpenWindow uses home_ and dialogs_, which are declared before window_ and so are already
  // constructed.
  ConditionsTest() : window_(home_.OpenWindow(dialogs_)) {}

  std::vector<bool> DateControlsEnabled() {
    // The order is the two labels, then the two pickers.
    return {Find<QLabel>(*window_, "lblDate1")->isEnabled(),
            Find<QLabel>(*window_, "lblDate2")->isEnabled(),
            Find<QDateEdit>(*window_, "cmbDate1")->isEnabled(),
            Find<QDateEdit>(*window_, "cmbDate2")->isEnabled()};
  }

  // Sets every condition away from its default, with marks in the tree.
  void ChangeEverything() {
    Find<QLineEdit>(*window_, "txtWord")->setText("猫 犬");
    Find<QRadioButton>(*window_, "rdWord2")->setChecked(true);
    Find<QComboBox>(*window_, "cmbSort")->setCurrentIndex(7);
    // Clicked, not set, so that choosing the date range enables the pickers that the next two
    // lines fill.
    QTest::mouseClick(Find<QRadioButton>(*window_, "rdTime5"), Qt::LeftButton);
    Find<QDateEdit>(*window_, "cmbDate1")->setDate(QDate(2010, 2, 3));
    // An end date before the start date is accepted.
    Find<QDateEdit>(*window_, "cmbDate2")->setDate(QDate(2009, 1, 1));
    Find<QComboBox>(*window_, "cmbCtgr")->setCurrentIndex(1);
    // Position 1 is top-level category 1, whose eight seeded nodes this loads into the tree.
    window_->cmbCtgrClick();
    // After this, ClearAnsweredNoChangesNothing expects all eight nodes to be marked.
    Find<QCheckBox>(*window_, "chkItem")->setChecked(true);
  }

  test::WindowHome home_;
  test::FakeDialogs dialogs_;
  std::unique_ptr<TFrmMain> window_;
};

TEST_F(ConditionsTest, OnlyTheDateRangeEnablesThePickersAndTheirLabels) {
  // With the default time range, all four controls start out disabled.
  EXPECT_EQ(DateControlsEnabled(), std::vector<bool>(4, false));
  QTest::mouseClick(Find<QRadioButton>(*window_, "rdTime5"), Qt::LeftButton);
  EXPECT_EQ(DateControlsEnabled(), std::vector<bool>(4, true));
  // A start after the end is accepted.
  Find<QDateEdit>(*window_, "cmbDate1")->setDate(QDate(2012, 5, 1));
  Find<QDateEdit>(*window_, "cmbDate2")->setDate(QDate(2011, 5, 1));
  // Leaving the date range disables the pickers but keeps the dates they hold.
  QTest::mouseClick(Find<QRadioButton>(*window_, "rdTime3"), Qt::LeftButton);
  EXPECT_EQ(DateControlsEnabled(), std::vector<bool>(4, false));
  EXPECT_EQ(Find<QDateEdit>(*window_, "cmbDate1")->date(), QDate(2012, 5, 1));
  EXPECT_EQ(Find<QDateEdit>(*window_, "cmbDate2")->date(), QDate(2011, 5, 1));
}

TEST_F(ConditionsTest, TheDatePickersRunFrom2004ToToday) {
  for (const char* name : {"cmbDate1", "cmbDate2"}) {
    EXPECT_EQ(Find<QDateEdit>(*window_, name)->minimumDate(), QDate(2004, 1, 1)) << name;
    EXPECT_EQ(Find<QDateEdit>(*window_, name)->maximumDate(), QDate::currentDate()) << name;
  }
  // The defaults sit at the two ends of the range.
  EXPECT_EQ(Find<QDateEdit>(*window_, "cmbDate1")->date(), QDate(2004, 1, 1));
  EXPECT_EQ(Find<QDateEdit>(*window_, "cmbDate2")->date(), QDate::currentDate());
}

// Ctrl+A and a whole date typed over the selection, as the user types them.
void TypeOver(QDateEdit* picker, const QString& keys) {
  picker->setFocus();
  // Ctrl+A selects the picker's whole text, so the typed keys replace it.
  QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(picker, keys);
}

TEST_F(ConditionsTest, ADateTypedOverTheSelectionIsTakenAsTyped) {
  QTest::mouseClick(Find<QRadioButton>(*window_, "rdTime5"), Qt::LeftButton);
  struct Case {
    const char* picker;
    QString keys;
    // Dates with a one-digit month or day are committed with Return, Tab or Enter; dates typed in
    // full need no key.
    int commitKey;  // 0: none needed
    QDate date;
  };
  const Case cases[] = {
      {"cmbDate2", "2024/05/09", 0, QDate(2024, 5, 9)},
      {"cmbDate2", "2023/12/31", 0, QDate(2023, 12, 31)},
      {"cmbDate1", "2015/03/20", 0, QDate(2015, 3, 20)},
      {"cmbDate1", "2004/01/01", 0, QDate(2004, 1, 1)},
      {"cmbDate2", QDate::currentDate().toString("yyyy/MM/dd"), 0, QDate::currentDate()},
      {"cmbDate1", "2024/5/9", Qt::Key_Return, QDate(2024, 5, 9)},
      {"cmbDate2", "2016/2/29", Qt::Key_Tab, QDate(2016, 2, 29)},
      {"cmbDate1", "2019/11/3", Qt::Key_Enter, QDate(2019, 11, 3)},
  };
  for (const Case& c : cases) {
    auto* picker = Find<QDateEdit>(*window_, c.picker);
    TypeOver(picker, c.keys);
    if (c.commitKey != 0) QTest::keyClick(picker, static_cast<Qt::Key>(c.commitKey));
    const std::string expected = c.date.toString("yyyy/MM/dd").toStdString();
    EXPECT_EQ(picker->date().toString("yyyy/MM/dd").toStdString(), expected)
        << c.picker << " " << c.keys.toStdString();
    // The shown text is checked as well, so "2024/5/9" must be redisplayed as 2024/05/09.
    EXPECT_EQ(picker->text().toStdString(), expected) << c.keys.toStdString();
  }
  QCoreApplication::processEvents();
  // Every case is in range, so no box may appear.
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Typed into the year section (where Tab puts the user) the date is taken as
// typed too; a year, or a year and month, keeps the month and day shown.
TEST_F(ConditionsTest, ADateTypedIntoTheYearSectionIsTakenAsTyped) {
  QTest::mouseClick(Find<QRadioButton>(*window_, "rdTime5"), Qt::LeftButton);
  auto* picker = Find<QDateEdit>(*window_, "cmbDate1");
  struct Case {
    QString keys;
    QDate date;
  };
  const Case cases[] = {
      {"2024/05/09\t", QDate(2024, 5, 9)}, {"2023/12/31\t", QDate(2023, 12, 31)},
      {"2015\t", QDate(2015, 12, 31)},     {"2012/11/5\t", QDate(2012, 11, 5)},
      {"2013/2\r", QDate(2013, 2, 5)},
  };
  for (const Case& c : cases) {
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(picker, c.keys);
    EXPECT_EQ(picker->date().toString("yyyy/MM/dd").toStdString(),
              c.date.toString("yyyy/MM/dd").toStdString())
        << c.keys.toStdString();
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ConditionsTest, ADateOutsideTheRangeIsRefusedVisibly) {
  QTest::mouseClick(Find<QRadioButton>(*window_, "rdTime5"), Qt::LeftButton);
  auto* begin = Find<QDateEdit>(*window_, "cmbDate1");
  auto* end = Find<QDateEdit>(*window_, "cmbDate2");
  begin->setDate(QDate(2010, 6, 7));
  const QString today = QDate::currentDate().toString("yyyy/MM/dd");
  // Each refusal message ends with this line about the allowed range.
  const QString range = "\n2004/01/01 から " + today + " までの日付を入力してください。";
  struct Case {
    QDateEdit* picker;
    QString keys;
    QString field;
  };
  // The cases are: one day before the minimum, one day after today, a 30 February, a missing day,
  // a two-digit year, and fields that are all out of range.
  const Case cases[] = {
      {begin, "2003/12/31", "開始年月日"},
      {end, QDate::currentDate().addDays(1).toString("yyyy/MM/dd"), "終了年月日"},
      {begin, "2023/02/30", "開始年月日"},
      {end, "2023/1/\r", "終了年月日"},
      {begin, "20\r", "開始年月日"},
      {begin, "9999/99/99", "開始年月日"},
  };
  for (const Case& c : cases) {
    const QDate before = c.picker->date();
    // Cleared for each case, so each refusal must show exactly one box.
    dialogs_.shown.clear();
    TypeOver(c.picker, c.keys);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.picker->date(), before) << c.keys.toStdString();
    EXPECT_EQ(c.picker->text().toStdString(), before.toString("yyyy/MM/dd").toStdString());
    // Return is removed from the quoted text because the message quotes only the characters that
    // were typed.
    const QString typed = QString(c.keys).remove('\r');
    EXPECT_EQ(
        dialogs_.shown,
        std::vector{test::Info(
            (c.field + "に「" + typed + "」は指定できません。" + range).toStdString(), "Error")});
  }
  // Escape gives the typing up without a word.
  dialogs_.shown.clear();
  TypeOver(end, "2011/0");
  QTest::keyClick(end, Qt::Key_Escape);
  QCoreApplication::processEvents();
  // The end picker goes back to its text from setup, today's date.
  EXPECT_EQ(end->text(), QDate::currentDate().toString("yyyy/MM/dd"));
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Start takes a date still being typed before it checks anything else.
TEST_F(ConditionsTest, StartTakesTheDateBeingTyped) {
  QTest::mouseClick(Find<QRadioButton>(*window_, "rdTime5"), Qt::LeftButton);
  auto* begin = Find<QDateEdit>(*window_, "cmbDate1");
  TypeOver(begin, "2015/3/20");
  Find<QPushButton>(*window_, "btnAction")->click();  // Alt+R: the focus stays put
  EXPECT_EQ(begin->date(), QDate(2015, 3, 20));
  // The typed date is accepted first, and Start then stops at the empty keyword.
  EXPECT_EQ(dialogs_.shown, std::vector{test::Info("キーワードが入力されていません。", "Error")});
}

TEST_F(ConditionsTest, DoubleClickSelectsTheWholeKeyword) {
  auto* word = Find<QLineEdit>(*window_, "txtWord");
  word->setText("猫 犬 鳥");
  // The click at x = 4 lands on the first word, yet all three words and their spaces end up
  // selected.
  QTest::mouseDClick(word, Qt::LeftButton, {}, QPoint(4, word->height() / 2));
  EXPECT_EQ(word->selectedText(), "猫 犬 鳥");
}

TEST_F(ConditionsTest, ClearAnsweredNoChangesNothing) {
  ChangeEverything();
  dialogs_.answers = {false};
  window_->btnClearClick();
  EXPECT_EQ(dialogs_.Boxes(),
            std::vector{test::Ask("設定した条件を初期化します。\nよろしいですか？", "変更確認")});
  EXPECT_EQ(Find<QLineEdit>(*window_, "txtWord")->text(), "猫 犬");
  EXPECT_EQ(Find<QComboBox>(*window_, "cmbCtgr")->currentIndex(), 1);
  // The tree keeps all eight marks.
  EXPECT_EQ(test::TreeMarks(*window_), "11111111");
  EXPECT_TRUE(Find<QDateEdit>(*window_, "cmbDate1")->isEnabled());
}

TEST_F(ConditionsTest, ClearAnsweredYesPutsEveryConditionBack) {
  ChangeEverything();
  Find<QProgressBar>(*window_, "prgBar")->setValue(0);
  // The status text is set so that its clearing can be seen.
  window_->SetStatusText("status");
  dialogs_.answers = {true};
  window_->btnClearClick();
  EXPECT_EQ(Find<QLabel>(*window_, "lblStatus")->text(), "");
  EXPECT_EQ(Find<QLineEdit>(*window_, "txtWord")->text(), "");
  EXPECT_TRUE(Find<QRadioButton>(*window_, "rdWord1")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*window_, "rdTime1")->isChecked());
  EXPECT_EQ(DateControlsEnabled(), std::vector<bool>(4, false));
  EXPECT_EQ(Find<QDateEdit>(*window_, "cmbDate1")->date(), QDate(2004, 1, 1));
  EXPECT_EQ(Find<QDateEdit>(*window_, "cmbDate2")->date(), QDate::currentDate());
  EXPECT_EQ(Find<QComboBox>(*window_, "cmbSort")->currentIndex(), 0);
  EXPECT_EQ(Find<QComboBox>(*window_, "cmbCtgr")->currentIndex(), 0);
  EXPECT_FALSE(Find<QCheckBox>(*window_, "chkItem")->isChecked());
  // Position 0 is restored, and its tree has no nodes.
  EXPECT_EQ(window_->Tree().Count(), 0u);
  // The select-all box and the buttons keep their state.
  EXPECT_TRUE(Find<QCheckBox>(*window_, "chkItem")->isEnabled());
}

}  // namespace
}  // namespace gleanory
