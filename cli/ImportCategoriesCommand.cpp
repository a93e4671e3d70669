/*
 * Runs the category import from the site's directory file into the category database under the
 * site home. It then reports on stderr how many rows were inserted and which headings led to
 * skipped rows.
 */
#include <cstdio>

#include "cli/Commands.h"
#include "harvest/CategoryImport.h"
#include "site/SiteConfig.h"
#include "store/CategoryDatabase.h"

namespace gleanory::cli {

int RunImportCategoriesCommand() {
  const SiteConfig site = SiteConfig::FromEnvironment();
  CategoryDatabase database(CategoryDatabasePath(site.home));
  CategoryImportResult result;
  try {
    result = ImportCategories(database, site, CategoryDirectoryFile(site.home));
  } catch (const CategoryImportError& error) {
    std::fprintf(stderr, "gleanory: %s\n", error.what());
    // An import failure prints its message and ends the command with kSiteUnreachableExit; any
    // other exception goes up to the caller.
    return kSiteUnreachableExit;
  }
  std::fprintf(stderr, "Imported %zu middle categories and sub-categories.\n", result.rowsInserted);
  // The headings are listed only when some row was skipped.
  if (result.rowsSkipped > 0) {
    std::fprintf(stderr, "Skipped %zu under headings that name no top-level category:\n",
                 result.rowsSkipped);
    for (const std::string& heading : result.unknownHeadings)
      std::fprintf(stderr, "  %s\n", heading.c_str());
  }
  return 0;
}

}  // namespace gleanory::cli
