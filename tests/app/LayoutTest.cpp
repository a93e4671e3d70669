// The window at start: every control of the layout with its kind, parent,
// position, caption, initial state and tab order.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "AppTestSupport.h"

namespace gleanory {
namespace {

// One expected control: its objectName, the exact class name its metaObject reports, its parent's
// objectName, its geometry relative to that parent, an optional caption and whether it starts
// enabled.
struct Control {
  const char* name;
  const char* kind;
  const char* parent;
  QRect geometry;
  const char* caption;  // nullptr: no caption to compare
  bool enabled;
};

// Reads the caption the way each widget kind keeps it: a group box's title, the text of any
// QAbstractButton (radio, check, tool and push buttons alike), or a label's text. Any other kind
// gives an empty string.
std::string CaptionOf(QWidget* widget) {
  if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
  return {};
}

// Opens the window in a fresh test home with fake dialogs. It checks the frame (size, no maximise
// button, font), then compares every control in the table, and finally checks the few controls
// whose state is not in the table.
TEST(LayoutTest, EveryControlStandsWhereTheLayoutPutsIt) {
  test::WindowHome home;
  test::FakeDialogs dialogs;
  auto window = home.OpenWindow(dialogs);
  EXPECT_EQ(window->windowTitle(), "Gleanory");
  EXPECT_EQ(window->size(), QSize(459, 439));
  // Equal minimum and maximum sizes mean the frame cannot be resized, so the 459×439 size above is
  // the only one it can take.
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window->font().family(), "IPAPGothic");
  EXPECT_EQ(window->font().pixelSize(), 12);

  // Geometries are parent-relative. rdWord1 at (14,18) inside grp01, itself at (10,16), lands at
  // (24,34) in window coordinates. The date labels and pickers, the select-all box, the expand and
  // collapse buttons, btnCancel and btnGetCategory2 are expected disabled at start.
  const Control controls[] = {
      {"grp01", "QGroupBox", "FrmMain", {10, 16, 169, 94}, " キーワード・出力順序", true},
      {"rdWord1", "QRadioButton", "grp01", {14, 18, 50, 17}, "AND", true},
      {"rdWord2", "QRadioButton", "grp01", {70, 18, 50, 17}, "OR", true},
      {"txtWord", "QLineEdit", "grp01", {12, 36, 145, 20}, nullptr, true},
      {"cmbSort", "QComboBox", "grp01", {12, 62, 145, 20}, nullptr, true},
      {"grp02", "QGroupBox", "FrmMain", {10, 118, 169, 222}, " 質問・解決日時の期間 ", true},
      {"rdTime1", "QRadioButton", "grp02", {12, 20, 145, 17}, "期間の指定を行わない", true},
      {"rdTime2", "QRadioButton", "grp02", {12, 42, 100, 17}, "24時間以内", true},
      {"rdTime3", "QRadioButton", "grp02", {12, 64, 100, 17}, "3日以内", true},
      {"rdTime4", "QRadioButton", "grp02", {12, 86, 100, 17}, "7日以内", true},
      {"rdTime5", "QRadioButton", "grp02", {12, 108, 120, 17}, "以下の期間範囲", true},
      {"lblDate1", "QLabel", "grp02", {14, 132, 66, 12}, "開始年月日 :", false},
      // A QDateEdit that also takes a whole date typed over its text.
      {"cmbDate1", "gleanory::DatePicker", "grp02", {12, 148, 145, 20}, nullptr, false},
      {"lblDate2", "QLabel", "grp02", {14, 174, 66, 12}, "終了年月日 :", false},
      {"cmbDate2", "gleanory::DatePicker", "grp02", {12, 190, 145, 20}, nullptr, false},
      {"lblCtgr", "QLabel", "FrmMain", {192, 16, 78, 12}, "大分類の指定 :", true},
      {"cmbCtgr", "QComboBox", "FrmMain", {190, 32, 260, 20}, nullptr, true},
      {"chkItem", "QCheckBox", "FrmMain", {190, 66, 121, 14}, " 全選択 / 全解除", false},
      {"spbCollapse", "QToolButton", "FrmMain", {419, 67, 15, 15}, "+", false},
      {"spbExpand", "QToolButton", "FrmMain", {435, 67, 15, 15}, "-", false},
      {"TreeView", "QTreeWidget", "FrmMain", {190, 83, 260, 324}, nullptr, true},
      // Over the tree area, shown only while a top-level category has no middle categories.
      {"lblNoCategories", "QLabel", "FrmMain", {200, 140, 240, 60}, nullptr, true},
      {"btnFetchCategories",
       "QPushButton",
       "FrmMain",
       {250, 206, 140, 28},
       "カテゴリ一覧を取得",
       true},
      {"btnAction", "QPushButton", "FrmMain", {10, 350, 84, 28}, "取得開始 (&R)", true},
      {"btnClear", "QPushButton", "FrmMain", {95, 350, 84, 28}, "クリア (&N)", true},
      {"btnCancel", "QPushButton", "FrmMain", {10, 379, 169, 28}, "キャンセル (&C)", false},
      {"prgBar", "QProgressBar", "FrmMain", {0, 423, 459, 16}, nullptr, true},
      {"btnGetCategory2", "QPushButton", "FrmMain", {411, 0, 30, 18}, "ｶﾃ", false},
  };
  // ASSERT_NE ends the test on a missing name, so the lines below never dereference null. Each
  // failure is tagged with the control's name to tell the rows apart.
  for (const Control& c : controls) {
    auto* widget = window->findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr) << c.name;
    // className() gives the most-derived Q_OBJECT class, so a subclass must be written with its
    // namespace, as gleanory::DatePicker is, not as the Qt base it extends.
    EXPECT_STREQ(widget->metaObject()->className(), c.kind) << c.name;
    EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), c.parent) << c.name;
    EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
    // Rows with a nullptr caption (edits, combo boxes, pickers, the tree, the bar and
    // lblNoCategories) skip the comparison, because CaptionOf has nothing fixed to read for them.
    if (c.caption != nullptr) {
      EXPECT_EQ(CaptionOf(widget), c.caption) << c.name;
    }
    EXPECT_EQ(widget->isEnabled(), c.enabled) << c.name;
  }
  // These three exist with their table geometry but must start hidden.
  for (const char* hidden : {"btnGetCategory2", "btnFetchCategories", "lblNoCategories"})
    EXPECT_FALSE(test::Find<QWidget>(*window, hidden)->isVisible()) << hidden;
  // lblStatus is kept out of the table because only its right edge is fixed. geometry().right() is
  // x + width − 1, so adding 1 gives the exclusive edge, 450, which lines up with the tree's right
  // edge (190 + 260).
  EXPECT_EQ(test::Find<QLabel>(*window, "lblStatus")->geometry().right() + 1, 450);
  // The starting text is two full-width spaces, not an empty string.
  EXPECT_EQ(test::Find<QLabel>(*window, "lblStatus")->text(), "　　");
  EXPECT_TRUE(test::Find<QRadioButton>(*window, "rdWord1")->isChecked());
  EXPECT_TRUE(test::Find<QRadioButton>(*window, "rdTime1")->isChecked());
  // cmbSort has 11 entries, so index 10 is its last.
  EXPECT_EQ(test::Find<QComboBox>(*window, "cmbSort")->count(), 11);
  EXPECT_EQ(test::Find<QComboBox>(*window, "cmbSort")->itemText(10), "お礼の少ない順");
  EXPECT_EQ(test::Find<QComboBox>(*window, "cmbCtgr")->itemText(0), "（指定なし）");
}

// Follows nextInFocusChain from rdWord1. Each expected name is recorded the first time it appears;
// every other widget on the way (group boxes, labels, inner children of combo boxes and date
// editors) is skipped.
TEST(LayoutTest, TabOrderFollowsTheLayout) {
  test::WindowHome home;
  test::FakeDialogs dialogs;
  auto window = home.OpenWindow(dialogs);
  const std::vector<std::string> expected = {
      "rdWord1",   "rdWord2",  "txtWord",   "cmbSort",        "rdTime1",
      "rdTime2",   "rdTime3",  "rdTime4",   "rdTime5",        "cmbDate1",
      "cmbDate2",  "cmbCtgr",  "chkItem",   "TreeView",       "btnFetchCategories",
      "btnAction", "btnClear", "btnCancel", "btnGetCategory2"};
  std::vector<std::string> order;
  QWidget* widget = window->findChild<QWidget*>("rdWord1");
  // The focus chain is circular. The loop therefore stops once every expected name has been seen,
  // or after 200 steps, so a control that is not in the chain shows up as a shorter order instead
  // of hanging the test.
  for (std::size_t step = 0; step < 200 && order.size() < expected.size(); ++step) {
    const std::string name = widget->objectName().toStdString();
    // Only a name's first appearance counts, so wrapping round the chain cannot record a control
    // twice or move it.
    if (std::find(expected.begin(), expected.end(), name) != expected.end() &&
        std::find(order.begin(), order.end(), name) == order.end())
      order.push_back(name);
    widget = widget->nextInFocusChain();
  }
  // Comparing whole vectors checks which controls appear and their relative order at once.
  // Disabled controls such as cmbDate1 are still expected in their place.
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace gleanory
