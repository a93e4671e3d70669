#pragma once

// The middle categories and sub-categories of one top-level category, in the
// fixed order by which the rest of the system addresses them: each middle
// category (level 0) followed by its sub-categories (level 1). A node's
// position is its 0-based index in that order. Texts are UTF-8, as in the
// category database.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gleanory {

class CategoryDatabase;

struct CategoryNode {
  int level = 0;                      // 0 middle category, 1 sub-category
  std::string caption;                // one blank followed by the category's name
  std::string code;                   // the site's category number
  std::optional<std::size_t> parent;  // position of the level-0 node above a level-1 node
  std::vector<std::size_t> children;  // positions of a level-0 node's sub-categories, in order
  bool marked = false;

  bool HasChildren() const { return !children.empty(); }
};

class CategoryTree {
 public:
  enum class Walk { AllNodes, SubCategoriesOnly };

  // Deletes every node, then, when `ct1Id` is greater than 0, adds the nodes
  // of that top-level category unmarked. A row of a sub-category that comes
  // before any middle category of its top-level category becomes a level-0
  // node of its own, without children.
  void FillCategoryTree(CategoryDatabase& database, int ct1Id);

  std::size_t Count() const { return nodes_.size(); }
  // The node at `position`; throws std::out_of_range past the end.
  const CategoryNode& At(std::size_t position) const { return nodes_.at(position); }

  bool IsMarked(std::size_t position) const { return At(position).marked; }
  void SetMarked(std::size_t position, bool marked) { nodes_.at(position).marked = marked; }

  // The positions of the nodes that `walk` visits, in node order.
  std::vector<std::size_t> Positions(Walk walk) const;

 private:
  std::vector<CategoryNode> nodes_;
};

}  // namespace gleanory
