#pragma once

// The markup of a search-result page line that the walk reads (UTF-16
// patterns, matched ignoring letter case, always as whole matches).

#include <string_view>

namespace gleanory::search_page {

inline constexpr std::u16string_view kCountText = u"約<!-- -->.+?<!-- -->件";
inline constexpr std::u16string_view kCountTextAlt =
    u"<p class=\"Pagination_pagination__result(.+?)<!-- -->件";
inline constexpr std::u16string_view kQuestionEntry = u"<h3 class=(.*?)</a></h3>";

}  // namespace gleanory::search_page
