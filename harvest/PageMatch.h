#pragma once

// The one way every page value is looked up: a fresh pattern object per
// pattern, letter case ignored, run over the whole page text, and the text
// of each whole match (never a capture group alone) in code page 932.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gleanory {

// The whole matches of `pattern` in `pageText` (UTF-16), in page order, at
// most `limit` of them. No match gives an empty list.
std::vector<std::string> WholeMatches(std::u16string_view pattern, const std::u16string& pageText,
                                      std::size_t limit);

// The first whole match of `pattern` in `pageText`, or the empty text.
std::string WholeMatch(std::u16string_view pattern, const std::u16string& pageText);

}  // namespace gleanory
