/*
 * Downloads the site's category directory page to a file and rebuilds the sub-category table from
 * it. DirectoryReader walks the page one line at a time: each heading sets the top-level id and
 * restarts numbering, and middle and sub-category lines are numbered beneath it, with their codes
 * taken from DirectoryCode. The rows replace the table only after the whole page has been read and
 * at least one row was found, so a bad page leaves the table untouched.
 */
#include "harvest/CategoryImport.h"

#include <chrono>
#include <optional>
#include <thread>

#include "site/CodePage.h"
#include "site/Download.h"
#include "site/Markup.h"
#include "site/TextOps.h"

namespace gleanory {
namespace {

// Removes the first "d" or "D" that is a character of its own (not the
// second byte of a double-byte character).
std::string RemoveFirstD(std::string text) {
  // A lead byte's trail byte is skipped, since in code page 932 a trail byte can equal 'd' or 'D'.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(text[i]))) {
      ++i;
    } else if (text[i] == 'd' || text[i] == 'D') {
      text.erase(i, 1);
      break;
    }
  }
  return text;
}

// The visible text of a trimmed page line, in code page 932.
std::string CategoryName(std::string_view trimmedLine) {
  return Trim(StripTags(StrictUTF8ToAnsi(trimmedLine)));
}

// Reads the directory page line by line and collects the rows to store.
class DirectoryReader {
 public:
  explicit DirectoryReader(CategoryDatabase& database) : database_(database) {}

  void ReadLine(std::string_view previousLine, std::string_view line) {
    const std::string t = Trim(line);
    if (t.starts_with("<h3")) {
      Heading(t);
    } else if (t.starts_with("<a ")) {
      if (Trim(previousLine) == "<li>") Middle(t);
    } else if (t.starts_with("<li") && t.find("/dir/list/") != std::string::npos) {
      Sub(t);  // a plain byte search: the line is still UTF-8, not code page 932
    }
  }

  const std::vector<SubCategoryRow>& rows() const { return rows_; }
  const CategoryImportResult& result() const { return result_; }

 private:
  void Heading(std::string_view t) {
    // Numbering restarts under every heading; an unknown heading clears topId_, so rows below it
    // are skipped rather than filed under the previous top-level category.
    middleCount_ = 0;
    subCount_ = 0;
    const std::string name = AnsiToUTF8(CategoryName(t));
    topId_ = database_.FindTopLevelId(name);
    if (!topId_) result_.unknownHeadings.push_back(name);
  }

  void Middle(std::string_view t) {
    // Sub-categories restart from 1 under each middle category; the middle counter only advances
    // when a code was found.
    subCount_ = 0;
    const std::string code = DirectoryCode(t);
    if (code.empty()) return;
    ++middleCount_;
    Add(middleCount_, 0, CategoryName(t), code);
  }

  void Sub(std::string_view t) {
    const std::string code = DirectoryCode(t);
    if (code.empty()) return;
    // Under middle 2, subs become (2,1), (2,2); a sub before any middle in a heading gets middle
    // number 0.
    ++subCount_;
    Add(middleCount_, subCount_, CategoryName(t), code);
  }

  // A row without a top-level category cannot be stored; it is counted instead.
  void Add(int ct2Id, int ct3Id, const std::string& name, const std::string& code) {
    if (!topId_) {
      ++result_.rowsSkipped;
      return;
    }
    // Name and code stay in code page 932 until here and are stored as UTF-8.
    rows_.push_back({*topId_, ct2Id, ct3Id, AnsiToUTF8(name), AnsiToUTF8(code)});
    ++result_.rowsInserted;
  }

  CategoryDatabase& database_;
  std::optional<int> topId_;  // none before the first heading and under an unknown one
  int middleCount_ = 0;
  int subCount_ = 0;
  std::vector<SubCategoryRow> rows_;
  CategoryImportResult result_;
};

}  // namespace

std::string CategoryDirectoryUrl(const SiteConfig& site) {
  return "https://" + site.mainHost + "/dir/dir_list.php";
}

std::filesystem::path CategoryDirectoryFile(const std::filesystem::path& home) {
  return home / "db" / "dir_list.dat";
}

std::string DirectoryCode(std::string_view line) {
  std::string s = StrictUTF8ToAnsi(Trim(line));
  const std::size_t colon = Find(s, ":");
  if (colon == 0) return {};
  s.erase(0, colon);
  const std::size_t quote = Find(s, "\"");
  if (quote == 0) return {};
  s.resize(quote - 1);
  std::vector<std::string> pieces;
  SplitText(s, "/", pieces);
  if (pieces.empty()) return {};
  return RemoveFirstD(pieces.back());
}

void FetchCategoryDirectory(const SiteConfig& site, const std::filesystem::path& directoryFile,
                            const std::atomic<bool>* stop) {
  const std::string url = CategoryDirectoryUrl(site);
  DownloadOptions options;
  options.caFile = site.caFile;
  options.stop = stop;
  const bool fetched = DownloadToFile(url, directoryFile, options);
  // Stop is checked before the fetch result, so a stopped download is reported as stopped and
  // skips the pause.
  if (stop != nullptr && *stop)
    throw CategoryImportError("the download of the category directory page " + url +
                              " was stopped; the sub-category table was left unchanged");
  // The pause also follows a failed fetch, before the error is thrown.
  std::this_thread::sleep_for(std::chrono::milliseconds(site.directoryPagePauseMs));
  if (!fetched)
    throw CategoryImportError("cannot fetch the category directory page " + url +
                              "; the sub-category table was left unchanged");
}

CategoryImportResult ReadCategoryDirectory(CategoryDatabase& database, const SiteConfig& site,
                                           const std::filesystem::path& directoryFile,
                                           const std::function<void()>& afterEachLine) {
  const std::string url = CategoryDirectoryUrl(site);
  const std::vector<std::string> lines = LoadLines(directoryFile);
  DirectoryReader reader(database);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The first line has no predecessor, so it is never a middle category.
    reader.ReadLine(i == 0 ? std::string_view() : lines[i - 1], lines[i]);
    if (afterEachLine) afterEachLine();
  }
  // Checked before ReplaceSubCategories, so an empty result never clears the table.
  if (reader.rows().empty())
    throw CategoryImportError("the category directory page " + url +
                              " lists no category under a known top-level category; the "
                              "sub-category table was left unchanged");
  database.ReplaceSubCategories(reader.rows());
  return reader.result();
}

CategoryImportResult ImportCategories(CategoryDatabase& database, const SiteConfig& site,
                                      const std::filesystem::path& directoryFile,
                                      const std::function<void()>& afterEachLine) {
  // No stop flag is passed, so this download cannot be stopped.
  FetchCategoryDirectory(site, directoryFile);
  return ReadCategoryDirectory(database, site, directoryFile, afterEachLine);
}

}  // namespace gleanory
