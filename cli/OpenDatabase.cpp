/*
 * Checks that the database file exists before constructing CategoryDatabase, so a missing file
 * becomes a StoreError that points the user to init-db.
 */
#include "cli/OpenDatabase.h"

#include <system_error>

#include "store/StoreError.h"

namespace gleanory::cli {

std::unique_ptr<CategoryDatabase> OpenCategoryDatabase(const std::filesystem::path& home) {
  const std::filesystem::path path = CategoryDatabasePath(home);
  std::error_code error;
  // This overload does not throw: if the check itself fails, exists returns false and the same
  // StoreError is raised.
  if (!std::filesystem::exists(path, error))
    throw StoreError("the category database " + path.string() +
                     " does not exist: create it with `gleanory init-db`");
  return std::make_unique<CategoryDatabase>(path);
}

}  // namespace gleanory::cli
