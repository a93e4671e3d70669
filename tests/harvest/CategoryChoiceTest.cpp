/*
 * Checks how a mark spreads through the test tree: a middle category passes its mark down to its
 * sub-categories, and its sub-categories together pass a mark up to it. BuildCategoryList names
 * only the marked positions that have no sub-categories, each followed by a comma.
 */
#include "harvest/CategoryChoice.h"

#include <gtest/gtest.h>

#include "HarvestTestSupport.h"

namespace gleanory {
namespace {

// Positions of the test tree: 0 ペット, 1 猫, 2 犬 (children of 0), 3 鳥.
class CategoryChoiceTest : public ::testing::Test {
 protected:
  test::TestHome home_;
  CategoryTree& tree_ = home_.tree;
};

// Position 0 is marked but not listed; only its sub-categories 1 and 2 appear in the list.
TEST_F(CategoryChoiceTest, AMiddleCategoryStandsForItsSubCategories) {
  ApplyMark(tree_, 0, true);
  EXPECT_TRUE(tree_.IsMarked(1));
  EXPECT_TRUE(tree_.IsMarked(2));
  EXPECT_EQ(BuildCategoryList(tree_), "1,2,");
  ApplyMark(tree_, 0, false);
  EXPECT_EQ(BuildCategoryList(tree_), "");
}

// The parent becomes marked only once every sub-category is marked. Unmarking one sub-category
// clears the parent but leaves the sibling marked.
TEST_F(CategoryChoiceTest, SubCategoriesCarryTheirMarkToTheParent) {
  ApplyMark(tree_, 1, true);
  EXPECT_FALSE(tree_.IsMarked(0));
  ApplyMark(tree_, 2, true);
  EXPECT_TRUE(tree_.IsMarked(0));
  ApplyMark(tree_, 1, false);
  EXPECT_FALSE(tree_.IsMarked(0));
  EXPECT_TRUE(tree_.IsMarked(2));
  ApplyMark(tree_, 3, true);
  EXPECT_EQ(BuildCategoryList(tree_), "2,3,");
}

}  // namespace
}  // namespace gleanory
