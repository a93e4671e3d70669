/*
 * Keeps the tree's check marks consistent when one box is toggled, then lists the positions of
 * marked leaves for a run.
 */
#include "harvest/CategoryChoice.h"

#include <algorithm>

#include "store/CategoryTree.h"

namespace gleanory {

void ApplyMark(CategoryTree& tree, std::size_t position, bool checked) {
  tree.SetMarked(position, checked);
  const CategoryNode& node = tree.At(position);
  if (node.level > 0 && node.parent) {
    const std::size_t parent = *node.parent;
    const auto& siblings = tree.At(parent).children;
    // The siblings include this node, marked just above, so the all-of test already counts its new
    // mark.
    if (!checked)
      tree.SetMarked(parent, false);
    else if (std::all_of(siblings.begin(), siblings.end(),
                         [&tree](std::size_t child) { return tree.IsMarked(child); }))
      tree.SetMarked(parent, true);
  }
  for (const std::size_t child : node.children) tree.SetMarked(child, checked);
}

std::string BuildCategoryList(const CategoryTree& tree) {
  std::string list;
  for (std::size_t position = 0; position < tree.Count(); ++position) {
    const CategoryNode& node = tree.At(position);
    // Marked parents are skipped, so marked leaves 3 and 7 give "3,7,".
    if (node.marked && !node.HasChildren()) list += std::to_string(position) + ",";
  }
  return list;
}

}  // namespace gleanory
