// The category picker: the marks' propagation by mouse and Space, the
// select-all box, expand and collapse, and the top-level list.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include "AppTestSupport.h"

namespace gleanory {
namespace {

using test::ClickCaption;
using test::ClickCheckBox;
using test::Find;
using test::ShownMarks;
using test::TreeMarks;

// Each test gets a fresh window. home_ and dialogs_ are declared before window_, so they are
// constructed before the initialiser passes them to OpenWindow.
class PickerTest : public ::testing::Test {
 protected:
  PickerTest() : window_(home_.OpenWindow(dialogs_)) {
    tree_ = Find<QTreeWidget>(*window_, "TreeView");
    chkItem_ = Find<QCheckBox>(*window_, "chkItem");
    cmbCtgr_ = Find<QComboBox>(*window_, "cmbCtgr");
  }

  // The user picks top-level position `index`.
  void ChooseTopLevel(int index) {
    // cmbCtgrClick is called explicitly after setting the index, so the test does not depend on a
    // signal from setCurrentIndex. The spbExpand click then opens every node, as
    // ExpandAndCollapseEveryNode confirms.
    cmbCtgr_->setCurrentIndex(index);
    window_->cmbCtgrClick();
    Find<QToolButton>(*window_, "spbExpand")->click();
  }

  // The marks as the window keeps them; the tree control must show the same.
  std::string Marks() {
    // Two views are cross-checked: ShownMarks reads the tree control's check boxes, and TreeMarks
    // reads the window's own record. Each is one '0' or '1' per node in display order, so
    // "11100000" marks the first three of eight nodes.
    EXPECT_EQ(ShownMarks(*tree_), TreeMarks(*window_));
    return TreeMarks(*window_);
  }

  test::WindowHome home_;
  test::FakeDialogs dialogs_;
  std::unique_ptr<TFrmMain> window_;
  QTreeWidget* tree_;
  QCheckBox* chkItem_;
  QComboBox* cmbCtgr_;
};

TEST_F(PickerTest, ChoosingATopLevelCategoryFillsTheTreeAndEnablesItsControls) {
  // The 19 entries include the no-selection entry at index 0.
  EXPECT_EQ(cmbCtgr_->count(), 19);
  EXPECT_FALSE(chkItem_->isEnabled());
  ChooseTopLevel(1);
  // Top-level category 1 gives 3 top-level items and 8 nodes in all, all unmarked.
  EXPECT_EQ(Marks(), "00000000");
  EXPECT_EQ(tree_->topLevelItemCount(), 3);
  EXPECT_EQ(test::ItemAt(*tree_, 1)->text(0).toStdString(), " 猫");
  EXPECT_TRUE(chkItem_->isEnabled());
  EXPECT_TRUE(Find<QToolButton>(*window_, "spbCollapse")->isEnabled());
  EXPECT_EQ(tree_->currentItem(), test::ItemAt(*tree_, 0));

  // Index 0 is the no-selection entry. It empties the tree and disables its controls again.
  ChooseTopLevel(0);
  EXPECT_EQ(tree_->topLevelItemCount(), 0);
  EXPECT_FALSE(chkItem_->isEnabled());
  EXPECT_FALSE(Find<QToolButton>(*window_, "spbExpand")->isEnabled());
}

// Each case toggles the given boxes in turn, from an unmarked tree.
TEST_F(PickerTest, ToggledMarksSpreadThroughTheirGroup) {
  struct Case {
    const char* what;
    std::vector<int> clicks;
    const char* marks;
  };
  // Positions count nodes in display order: node 0 has children 1 and 2, node 3 has none, and node
  // 4 has children 5, 6 and 7. For example, {4, 6} marks 4 to 7, then unmarking 6 also unmarks 4,
  // leaving "00000101".
  const Case cases[] = {
      {"a middle category checks its sub-categories", {0}, "11100000"},
      {"unchecking it unchecks them", {0, 0}, "00000000"},
      {"the last sub-category checks its parent", {1, 2}, "11100000"},
      {"one sub-category alone leaves the parent", {5}, "00000100"},
      {"unchecking a sub-category unchecks only the parent", {4, 6}, "00000101"},
      {"a node without children stands alone", {3}, "00010000"},
  };
  ChooseTopLevel(1);
  for (const Case& c : cases) {
    // Ticking and then unticking the select-all box clears every mark, so each case starts from
    // "00000000".
    chkItem_->setChecked(true);
    chkItem_->setChecked(false);
    for (const int position : c.clicks) ClickCheckBox(*tree_, position);
    EXPECT_EQ(Marks(), c.marks) << c.what;
  }
}

TEST_F(PickerTest, ClickingACaptionChangesNoMark) {
  ChooseTopLevel(1);
  // A click on the text, not on the box, only moves the current item.
  ClickCaption(*tree_, 1);
  EXPECT_EQ(tree_->currentItem(), test::ItemAt(*tree_, 1));
  EXPECT_EQ(Marks(), "00000000");
}

TEST_F(PickerTest, SpaceTogglesTheSelectedNodeWithTheSameRules) {
  ChooseTopLevel(1);
  tree_->setFocus();
  tree_->setCurrentItem(test::ItemAt(*tree_, 4));
  // Space on node 4 marks it and its three children, as a click on its box would.
  QTest::keyClick(tree_, Qt::Key_Space);
  EXPECT_EQ(Marks(), "00001111");
  tree_->setCurrentItem(test::ItemAt(*tree_, 7));
  QTest::keyClick(tree_, Qt::Key_Space);
  // Space on node 7 unmarks it and its parent 4, leaving 5 and 6 marked: the same rule as the
  // mouse case {4, 6}.
  EXPECT_EQ(Marks(), "00000110");
}

TEST_F(PickerTest, SpaceOnAnEmptyTreeDoesNothing) {
  // No category is chosen here, so the tree is empty. Space must change nothing and show no
  // dialog.
  tree_->setFocus();
  QTest::keyClick(tree_, Qt::Key_Space);
  EXPECT_EQ(tree_->topLevelItemCount(), 0);
  EXPECT_FALSE(chkItem_->isChecked());
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Each case picks a top-level category and toggles the given boxes in turn;
// the select-all box is ticked exactly when every node is.
TEST_F(PickerTest, SelectAllIsTickedExactlyWhenEveryNodeIs) {
  struct Case {
    const char* what;
    int topLevel;
    std::vector<int> clicks;
    bool ticked;
  };
  // Top-level category 2 has two childless middle categories at positions 0 and 1. In the sixth
  // case, clicking 1 and 2 marks parent 0 and clicking 5, 6 and 7 marks parent 4, but childless
  // node 3 stays unmarked, so the box stays unticked.
  const Case cases[] = {
      {"one of two childless middle categories", 2, {0}, false},
      {"both childless middle categories", 2, {0, 1}, true},
      {"every one unticked again", 2, {0, 1, 0, 1}, false},
      {"one item ticked and unticked", 2, {1, 1}, false},
      {"one whole group of sub-categories", 1, {0}, false},
      {"every sub-category, a childless node left out", 1, {1, 2, 5, 6, 7}, false},
      {"every node", 1, {0, 3, 4}, true},
      {"every node, then one sub-category unticked", 1, {0, 3, 4, 6}, false},
  };
  // ChooseTopLevel refills the tree, so each case starts unmarked. The last case leaves 0 to 4 and
  // 7 marked after 0, 3 and 4 are clicked, except that clicking 6 unmarks both 6 and its parent 4:
  // "11110101".
  for (const Case& c : cases) {
    ChooseTopLevel(c.topLevel);
    for (const int position : c.clicks) ClickCheckBox(*tree_, position);
    EXPECT_EQ(chkItem_->isChecked(), c.ticked) << c.what;
  }
  // The box was only brought in line: it changed no mark.
  EXPECT_EQ(Marks(), "11110101");
}

TEST_F(PickerTest, SelectAllOverAnEmptyTreeStaysUnticked) {
  // Top-level category 3 has no middle categories, so the tree is empty while the select-all box
  // is still enabled. Clicking it must leave it unticked.
  ChooseTopLevel(3);
  ASSERT_EQ(tree_->topLevelItemCount(), 0);
  ASSERT_TRUE(chkItem_->isEnabled());
  QTest::mouseClick(chkItem_, Qt::LeftButton);
  EXPECT_FALSE(chkItem_->isChecked());
}

TEST_F(PickerTest, TheSelectAllBoxMarksEveryNodeBothWays) {
  ChooseTopLevel(1);
  // One node is marked first. The first select-all click still marks every node, and the second
  // clears them all.
  ClickCheckBox(*tree_, 1);
  QTest::mouseClick(chkItem_, Qt::LeftButton);
  EXPECT_EQ(Marks(), "11111111");
  QTest::mouseClick(chkItem_, Qt::LeftButton);
  EXPECT_EQ(Marks(), "00000000");
}

TEST_F(PickerTest, ExpandAndCollapseEveryNode) {
  ChooseTopLevel(1);
  // Collapsing also leaves the first node as the current item.
  Find<QToolButton>(*window_, "spbCollapse")->click();
  EXPECT_FALSE(test::ItemAt(*tree_, 0)->isExpanded());
  EXPECT_FALSE(test::ItemAt(*tree_, 4)->isExpanded());
  EXPECT_EQ(tree_->currentItem(), test::ItemAt(*tree_, 0));
  Find<QToolButton>(*window_, "spbExpand")->click();
  EXPECT_TRUE(test::ItemAt(*tree_, 0)->isExpanded());
  EXPECT_TRUE(test::ItemAt(*tree_, 4)->isExpanded());
}

}  // namespace
}  // namespace gleanory
