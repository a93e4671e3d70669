/*
 * Checks how CategoryTree::FillCategoryTree turns one top-level category's rows into a flat list
 * of nodes. Each middle category is a level-0 node followed by its sub-categories as level-1
 * nodes. Each node records its parent's and children's positions, and each caption gets a leading
 * space. The fixture stores rows for three top-level ids, some deliberately out of order. Tests
 * then fill the tree, walk it, mark nodes and refill it. A refill replaces every node and clears
 * every mark.
 */
#include "store/CategoryTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "store/CategoryDatabase.h"

namespace gleanory {
namespace {

// The parent value expected for level-0 nodes.
constexpr std::optional<std::size_t> kNone = std::nullopt;

class CategoryTreeTest : public ::testing::Test {
 protected:
  // Top-level 2 has a middle category with three subs, one with none and one with a single sub.
  // Top-level 3 has middle categories only. Top-level 5 has a sub row whose middle id is 0, plus
  // one middle category with a sub.
  CategoryTreeTest() {
    database_.ReplaceSubCategories({
        // top-level 2: a middle category with three sub-categories, one without,
        // one with a single sub-category (stored out of order on purpose)
        {2, 3, 1, "C1", "31"},
        {2, 1, 0, "A", "10"},
        {2, 1, 1, "A1", "11"},
        {2, 1, 2, "A2", "12"},
        {2, 1, 3, "A3", "13"},
        {2, 2, 0, "B", "20"},
        {2, 3, 0, "C", "30"},
        // top-level 3: middle categories only
        {3, 1, 0, "X", "1"},
        {3, 2, 0, "Y", "2"},
        // top-level 5: a sub-category row before any middle category
        {5, 0, 1, "stray", "50"},
        {5, 1, 0, "M", "51"},
        {5, 1, 1, "M1", "52"},
    });
  }

  test::TempDir home_;
  std::filesystem::path path_ = CategoryDatabasePath(home_.path());
  // The lambda creates the file before the database opens it. This relies on path_ being declared,
  // and so built, before database_.
  CategoryDatabase database_{[this] {
    CreateCategoryDatabase(path_, false);
    return path_;
  }()};
  // Starts empty; each test fills it from database_.
  CategoryTree tree_;
};

// Expected fields of one node, with parent and children given as positions in the tree.
struct ExpectedNode {
  int level;
  std::string caption;
  std::string code;
  std::optional<std::size_t> parent;
  std::vector<std::size_t> children;
};

// Checks every field in order, and checks that no node comes out marked. The ASSERT on the count
// leaves only this helper, which stops At from being called past the end.
void ExpectNodes(const CategoryTree& tree, const std::vector<ExpectedNode>& expected) {
  ASSERT_EQ(tree.Count(), expected.size());
  for (std::size_t position = 0; position < expected.size(); ++position) {
    SCOPED_TRACE("position " + std::to_string(position));
    const CategoryNode& node = tree.At(position);
    EXPECT_EQ(node.level, expected[position].level);
    EXPECT_EQ(node.caption, expected[position].caption);
    EXPECT_EQ(node.code, expected[position].code);
    EXPECT_EQ(node.parent, expected[position].parent);
    EXPECT_EQ(node.children, expected[position].children);
    EXPECT_EQ(node.HasChildren(), !expected[position].children.empty());
    EXPECT_FALSE(node.marked);
  }
}

// C1 was stored first but lands at position 6, after its parent C, because rows are read in
// middle-then-sub order. Children hold positions: A at 0 has 1, 2 and 3.
TEST_F(CategoryTreeTest, MiddleCategoriesAreFollowedByTheirSubCategories) {
  tree_.FillCategoryTree(database_, 2);
  ExpectNodes(tree_, {
                         {0, " A", "10", kNone, {1, 2, 3}},
                         {1, " A1", "11", 0, {}},
                         {1, " A2", "12", 0, {}},
                         {1, " A3", "13", 0, {}},
                         {0, " B", "20", kNone, {}},
                         {0, " C", "30", kNone, {6}},
                         {1, " C1", "31", 5, {}},
                     });
  // A parent position leads back to the middle category.
  EXPECT_EQ(tree_.At(*tree_.At(2).parent).caption, " A");
}

// Middle categories with no subs become childless level-0 nodes that keep their stored codes.
TEST_F(CategoryTreeTest, MiddleCategoriesWithoutSubCategoriesTakeTheirRowNumbers) {
  tree_.FillCategoryTree(database_, 3);
  ExpectNodes(tree_, {{0, " X", "1", kNone, {}}, {0, " Y", "2", kNone, {}}});
}

// The stray row has middle id 0, so it sorts first. It becomes a level-0 node with no parent, and
// M's child is at position 2.
TEST_F(CategoryTreeTest, ASubCategoryBeforeAnyMiddleCategoryStandsOnItsOwn) {
  tree_.FillCategoryTree(database_, 5);
  ExpectNodes(tree_, {
                         {0, " stray", "50", kNone, {}},
                         {0, " M", "51", kNone, {2}},
                         {1, " M1", "52", 1, {}},
                     });
}

// Filling a populated tree with an id that has no rows must leave it empty, not keep the old
// nodes. At(0) then throws std::out_of_range.
TEST_F(CategoryTreeTest, NoTopLevelCategoryOrNoRowsGiveAnEmptyTree) {
  for (int ct1Id : {0, -1, 4, 99}) {
    tree_.FillCategoryTree(database_, 2);
    tree_.FillCategoryTree(database_, ct1Id);
    EXPECT_EQ(tree_.Count(), 0u) << ct1Id;
    EXPECT_TRUE(tree_.Positions(CategoryTree::Walk::AllNodes).empty()) << ct1Id;
  }
  EXPECT_THROW(tree_.At(0), std::out_of_range);
}

// SubCategoriesOnly gives just the level-1 positions, in the same order as AllNodes.
TEST_F(CategoryTreeTest, WalksVisitNodesInOrder) {
  tree_.FillCategoryTree(database_, 2);
  EXPECT_EQ(tree_.Positions(CategoryTree::Walk::AllNodes),
            (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(tree_.Positions(CategoryTree::Walk::SubCategoriesOnly),
            (std::vector<std::size_t>{1, 2, 3, 6}));
}

// Marks apply only to the node named: marking A at 0 does not mark its children. SetMarked(7) is
// past the seven nodes, so it throws.
TEST_F(CategoryTreeTest, MarksAreSetPerNodeAndClearedByARefill) {
  tree_.FillCategoryTree(database_, 2);
  tree_.SetMarked(0, true);
  tree_.SetMarked(6, true);
  tree_.SetMarked(6, false);
  tree_.SetMarked(4, true);
  std::vector<std::size_t> marked;
  for (std::size_t position : tree_.Positions(CategoryTree::Walk::AllNodes))
    if (tree_.IsMarked(position)) marked.push_back(position);
  EXPECT_EQ(marked, (std::vector<std::size_t>{0, 4}));
  EXPECT_FALSE(tree_.IsMarked(1));  // a mark does not spread by itself
  EXPECT_THROW(tree_.SetMarked(7, true), std::out_of_range);

  // Refilling, even with the same id, clears every mark.
  tree_.FillCategoryTree(database_, 2);
  for (std::size_t position : tree_.Positions(CategoryTree::Walk::AllNodes))
    EXPECT_FALSE(tree_.IsMarked(position)) << position;
}

// Filling with top-level 3 after 2 leaves only 3's nodes.
TEST_F(CategoryTreeTest, RefillReplacesTheNodes) {
  tree_.FillCategoryTree(database_, 2);
  tree_.FillCategoryTree(database_, 3);
  ExpectNodes(tree_, {{0, " X", "1", kNone, {}}, {0, " Y", "2", kNone, {}}});
}

}  // namespace
}  // namespace gleanory
