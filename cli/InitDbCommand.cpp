/*
 * Creates the category database at its path under the site home, passes the command's force flag
 * through, and reports the path on stderr.
 */
#include <cstdio>

#include "cli/Commands.h"
#include "site/SiteConfig.h"
#include "store/CategoryDatabase.h"

namespace gleanory::cli {

int RunInitDbCommand(const InitDbCommand& command) {
  const SiteConfig site = SiteConfig::FromEnvironment();
  const std::filesystem::path path = CategoryDatabasePath(site.home);
  CreateCategoryDatabase(path, command.force);
  std::fprintf(stderr, "Created the category database %s.\n", path.c_str());
  return 0;
}

}  // namespace gleanory::cli
