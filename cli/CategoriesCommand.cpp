/*
 * Prints the choices the harvest options refer to. Without --top it lists the top-level names from
 * the category database, numbered from 1, with 0 standing for every category. With --top N it
 * lists each position of the tree loaded for that category, as --nodes expects. An out-of-range
 * number throws UsageError.
 */
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "site/SiteConfig.h"
#include "store/CategoryDatabase.h"
#include "store/CategoryTree.h"

namespace gleanory::cli {
namespace {

void ListTopLevel(const std::vector<std::string>& names) {
  std::printf("%3d  %s\n", 0, "（指定なし） (no --top: every category)");
  // Numbers start at 1, matching names[top - 1] below.
  for (std::size_t i = 0; i < names.size(); ++i) std::printf("%3zu  %s\n", i + 1, names[i].c_str());
}

void ListTree(const CategoryTree& tree) {
  std::printf("position  category  [code]\n");
  // Positions start at 0 and are the ones --nodes takes; nodes below level 0 are indented.
  for (std::size_t position = 0; position < tree.Count(); ++position) {
    const CategoryNode& node = tree.At(position);
    std::printf("%8zu  %s%s  [%s]\n", position, node.level > 0 ? "  " : "", node.caption.c_str(),
                node.code.c_str());
  }
}

}  // namespace

void CheckTopLevelNumber(int top, int low, std::size_t count) {
  // top >= low is tested first, so with low 0 or 1 a negative top fails before the cast. With 3
  // names and low 1, only 1 to 3 pass.
  if (top >= low && static_cast<std::size_t>(top) <= count) return;
  throw UsageError("--top must be a whole number from " + std::to_string(low) + " to " +
                   std::to_string(count) + " (see gleanory categories), not " +
                   std::to_string(top));
}

int RunCategoriesCommand(const CategoriesCommand& command) {
  const SiteConfig site = SiteConfig::FromEnvironment();
  CategoryDatabase database(CategoryDatabasePath(site.home));
  const std::vector<std::string> names = database.TopLevelNames();
  if (!command.top) {
    ListTopLevel(names);
    return 0;
  }
  CheckTopLevelNumber(*command.top, 1, names.size());
  CategoryTree tree;
  tree.FillCategoryTree(database, *command.top);
  std::printf("%d  %s\n", *command.top, names[*command.top - 1].c_str());
  if (tree.Count() == 0) {
    std::fprintf(stderr,
                 "The database holds no middle categories or sub-categories under %d; the "
                 "category import fills them.\n",
                 *command.top);
    return 0;
  }
  ListTree(tree);
  return 0;
}

}  // namespace gleanory::cli
