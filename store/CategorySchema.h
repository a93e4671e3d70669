#pragma once

// The layout of the category database: its three tables, and the top-level
// categories that a new database starts with.

#include <array>
#include <string_view>

namespace gleanory {

namespace sqlite {
class Connection;
}

// The site's top-level categories (UTF-8) in the order of their numbers
// CT1_ID = 1, 2, ...; the category import finds them by these exact names.
extern const std::array<std::string_view, 18> kTopLevelCategoryNames;

// Creates the three tables (and their lookup indexes) in an empty database.
void CreateCategoryTables(sqlite::Connection& connection);

// Throws a StoreError naming the file when a table or a column that the
// system uses is missing, so that a wrong file is reported as soon as it is opened.
void CheckCategorySchema(sqlite::Connection& connection);

}  // namespace gleanory
