#pragma once

#include <filesystem>
#include <memory>

#include "store/CategoryDatabase.h"

namespace gleanory::cli {

// Opens the category database under `home`; a missing file is a StoreError
// that tells the user to create it with `gleanory init-db`.
std::unique_ptr<CategoryDatabase> OpenCategoryDatabase(const std::filesystem::path& home);

}  // namespace gleanory::cli
