/*
 * Builds the node list of one top-level category from CategoryDatabase::CategoryRows, and lists
 * the node positions that a walk visits.
 */
#include "store/CategoryTree.h"

#include <utility>

#include "store/CategoryDatabase.h"

namespace gleanory {

void CategoryTree::FillCategoryTree(CategoryDatabase& database, int ct1Id) {
  nodes_.clear();
  if (ct1Id <= 0) return;
  // Only a row with CT3_ID 0 sets this, so every sub-category row before the first middle category
  // stays a parentless level-0 node.
  std::optional<std::size_t> currentParent;
  for (CategoryRow& row : database.CategoryRows(ct1Id)) {
    const std::size_t position = nodes_.size();
    CategoryNode node;
    node.caption = " " + row.name;
    node.code = std::move(row.code);
    if (row.ct3Id == 0) {
      currentParent = position;
    } else if (currentParent) {
      node.level = 1;
      node.parent = currentParent;
      // The parent's position is lower than `position`, so it is valid before the new node is
      // pushed. For example, rows with CT3_ID 0, 1, 2 give node 0 the children {1, 2}.
      nodes_[*currentParent].children.push_back(position);
    }
    nodes_.push_back(std::move(node));
  }
}

std::vector<std::size_t> CategoryTree::Positions(Walk walk) const {
  std::vector<std::size_t> positions;
  for (std::size_t position = 0; position < nodes_.size(); ++position)
    if (walk == Walk::AllNodes || nodes_[position].level == 1) positions.push_back(position);
  return positions;
}

}  // namespace gleanory
