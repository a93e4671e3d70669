// The conditions panel: the time range enabling the date pickers, the
// keyword box's double click, and Clear.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "AppTestSupport.h"

namespace gleanory {
namespace {

using test::Find;

class ConditionsTest : public ::testing::Test {
 protected:
  ConditionsTest() : window_(home_.OpenWindow(dialogs_)) {}

  std::vector<bool> DateControlsEnabled() {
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
    QTest::mouseClick(Find<QRadioButton>(*window_, "rdTime5"), Qt::LeftButton);
    Find<QDateEdit>(*window_, "cmbDate1")->setDate(QDate(2010, 2, 3));
    Find<QDateEdit>(*window_, "cmbDate2")->setDate(QDate(2009, 1, 1));
    Find<QComboBox>(*window_, "cmbCtgr")->setCurrentIndex(1);
    window_->cmbCtgrClick();
    Find<QCheckBox>(*window_, "chkItem")->setChecked(true);
  }

  test::WindowHome home_;
  test::FakeDialogs dialogs_;
  std::unique_ptr<TFrmMain> window_;
};

TEST_F(ConditionsTest, OnlyTheDateRangeEnablesThePickersAndTheirLabels) {
  EXPECT_EQ(DateControlsEnabled(), std::vector<bool>(4, false));
  QTest::mouseClick(Find<QRadioButton>(*window_, "rdTime5"), Qt::LeftButton);
  EXPECT_EQ(DateControlsEnabled(), std::vector<bool>(4, true));
  // A start after the end is accepted.
  Find<QDateEdit>(*window_, "cmbDate1")->setDate(QDate(2012, 5, 1));
  Find<QDateEdit>(*window_, "cmbDate2")->setDate(QDate(2011, 5, 1));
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
  EXPECT_EQ(Find<QDateEdit>(*window_, "cmbDate1")->date(), QDate(2004, 1, 1));
  EXPECT_EQ(Find<QDateEdit>(*window_, "cmbDate2")->date(), QDate::currentDate());
}

TEST_F(ConditionsTest, DoubleClickSelectsTheWholeKeyword) {
  auto* word = Find<QLineEdit>(*window_, "txtWord");
  word->setText("猫 犬 鳥");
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
  EXPECT_EQ(test::TreeMarks(*window_), "11111111");
  EXPECT_TRUE(Find<QDateEdit>(*window_, "cmbDate1")->isEnabled());
}

TEST_F(ConditionsTest, ClearAnsweredYesPutsEveryConditionBack) {
  ChangeEverything();
  Find<QProgressBar>(*window_, "prgBar")->setValue(0);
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
  EXPECT_EQ(window_->Tree().Count(), 0u);
  // The select-all box and the buttons keep their state.
  EXPECT_TRUE(Find<QCheckBox>(*window_, "chkItem")->isEnabled());
}

}  // namespace
}  // namespace gleanory
