#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gleanory {

// Removes every tag ("<" up to the first ">" after it) from code page 932 text.
std::string StripTags(std::string_view text);

// Appends the non-empty pieces of `text` between occurrences of `delimiter`
// to `list`. An empty delimiter is never found: the whole text is one piece.
void SplitText(std::string_view text, std::string_view delimiter, std::vector<std::string>& list);

}  // namespace gleanory
