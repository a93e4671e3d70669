#pragma once

// Turning check marks in the category tree into a run's category list.

#include <cstddef>
#include <string>

namespace gleanory {

class CategoryTree;

// Gives a node and its group the node's new mark, as the picker does when
// the user toggles a box: the node's children follow it; a checked
// sub-category checks its parent once all its siblings are checked; an
// unchecked one unchecks its parent.
void ApplyMark(CategoryTree& tree, std::size_t position, bool checked);

// The position of every marked node without children, in node order, each
// followed by ","; empty when there is none.
std::string BuildCategoryList(const CategoryTree& tree);

}  // namespace gleanory
