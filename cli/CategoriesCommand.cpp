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
  for (std::size_t i = 0; i < names.size(); ++i) std::printf("%3zu  %s\n", i + 1, names[i].c_str());
}

void ListTree(const CategoryTree& tree) {
  std::printf("position  category  [code]\n");
  for (std::size_t position = 0; position < tree.Count(); ++position) {
    const CategoryNode& node = tree.At(position);
    std::printf("%8zu  %s%s  [%s]\n", position, node.level > 0 ? "  " : "", node.caption.c_str(),
                node.code.c_str());
  }
}

}  // namespace

int RunCategoriesCommand(const CategoriesCommand& command) {
  const SiteConfig site = SiteConfig::FromEnvironment();
  CategoryDatabase database(CategoryDatabasePath(site.home));
  const std::vector<std::string> names = database.TopLevelNames();
  if (!command.top) {
    ListTopLevel(names);
    return 0;
  }
  if (static_cast<std::size_t>(*command.top) > names.size())
    throw UsageError("--top must be 1 to " + std::to_string(names.size()) + ", not " +
                     std::to_string(*command.top));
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
