#pragma once

// Rebuilds the sub-category table of the category database from the site's
// category directory page: every middle category (the link after a line
// "<li>") and every sub-category (a "<li" line linking to "/dir/list/") is
// numbered under the top-level category of the heading ("<h3") above it.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "site/SiteConfig.h"
#include "store/CategoryDatabase.h"

namespace gleanory {

// The import could not read the directory; the table keeps its previous rows.
class CategoryImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CategoryImportResult {
  std::size_t rowsInserted = 0;
  // Categories found under a heading that names no top-level category (or
  // before the first heading): they have no top-level number and are left out.
  std::size_t rowsSkipped = 0;
  std::vector<std::string> unknownHeadings;  // UTF-8, in page order
};

// "https://" + main host + "/dir/dir_list.php".
std::string CategoryDirectoryUrl(const SiteConfig& site);

// home/db/dir_list.dat: the file that receives the directory page, beside
// the harvest's download file (home/db/tmp.dat) and never the same file, so
// that an import and a run never overwrite each other's page.
std::filesystem::path CategoryDirectoryFile(const std::filesystem::path& home);

// The directory code of a page line (UTF-8): the last "/" piece of the text
// between the first ":" and the next double quote, with its first "d" (any
// case) removed; empty when there is no such text or the line is not
// well-formed UTF-8. The result is in code page 932.
std::string DirectoryCode(std::string_view line);

// Downloads the directory page into `directoryFile` and pauses for
// site.directoryPagePauseMs. Throws CategoryImportError when the page cannot
// be fetched, or when `stop` (may be null) became true during the download.
void FetchCategoryDirectory(const SiteConfig& site, const std::filesystem::path& directoryFile,
                            const std::atomic<bool>* stop = nullptr);

// Reads the directory page downloaded into `directoryFile` and replaces
// every row of the sub-category table with what it found, in one
// transaction. `afterEachLine` (may be empty) runs after every page line, so
// that a window can handle its pending events.
// Throws CategoryImportError, leaving the table as it was, when the page
// yields no category that can be stored (an error page, a changed layout);
// throws StoreError when the database fails, which also leaves the table as
// it was.
CategoryImportResult ReadCategoryDirectory(CategoryDatabase& database, const SiteConfig& site,
                                           const std::filesystem::path& directoryFile,
                                           const std::function<void()>& afterEachLine = {});

// FetchCategoryDirectory, then ReadCategoryDirectory.
CategoryImportResult ImportCategories(CategoryDatabase& database, const SiteConfig& site,
                                      const std::filesystem::path& directoryFile,
                                      const std::function<void()>& afterEachLine = {});

}  // namespace gleanory
