#pragma once

// The walk of one category's search-result page.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gleanory {

class TMyThread;

// The page line: the first line whose trimmed text has "/sc" at bytes 2 to
// 4 and that holds "<script"; trimmed and converted from UTF-8 to code page
// 932. Empty when there is none or when `stopRequested` answers true after
// a line that fails.
std::string FindResultPageLine(const std::vector<std::string>& lines,
                               const std::function<bool()>& stopRequested);

// The result count that the page text reports; 0 when it shows none.
int ReadResultCount(const std::string& pageText);

// The question entries of the page text, in page order.
std::vector<std::string> QuestionEntries(const std::string& pageText);

// The key of an entry: the text after its first "cid:" up to the next ";",
// with every "cid:" in it removed. None when either marker is missing.
std::optional<std::string> QuestionKey(const std::string& entry);

// Searches one category with `query` (the run's query with its category
// part): reads the result page and hands every question that the register
// does not know yet to the question page reader.
void WalkSearchResults(TMyThread& worker, const std::string& query);

}  // namespace gleanory
