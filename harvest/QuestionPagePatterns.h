/*
 * Holds the fixed UTF-16 patterns that question-page extraction runs over the assembled page text,
 * and a list of all fourteen. Most of them wrap a lazy (.*?) span between markup pieces, so a
 * match ends at the nearest closing piece that fits.
 */
#pragma once

// The markup of a question page that its values are found by (UTF-16
// patterns, matched ignoring letter case, always as whole matches).

#include <array>
#include <string_view>

namespace gleanory::question_page {

// This pattern ends at the button after the question. The Alt form, which ends at the closing
// paragraph, is tried only when this one finds nothing.
inline constexpr std::u16string_view kQuestionText =
    u"</h1></div><div><div class=\"ClapLv2(.*?)</div><button ";
inline constexpr std::u16string_view kQuestionTextAlt =
    u"</h1></div><div><div class=\"ClapLv2(.*?)</p></div></div>";
// This pattern has no group, because only whether it matches is used. It decides whether any
// best-answer value is taken at all.
inline constexpr std::u16string_view kBestAnswerHeading = u">ベストアンサー</h2>";
inline constexpr std::u16string_view kBestAnswerText =
    u"<h2 style=\"width(.*?) alt=\"画像\" class=\"ClapLv1ImagePosted_";
inline constexpr std::u16string_view kBestAnswerTextAlt =
    u"<h3 style=\"width(.*?)</h3></div></div>";
// This pattern is matched up to twice. The first match is the question date and the second the
// best answer's date.
inline constexpr std::u16string_view kDate = u"<p itemProp=\"dateCreated\"(.*?)</p></div>";
// The count lies between the two markers. The word 閲覧 is stripped from the match afterwards.
inline constexpr std::u16string_view kViewCount = u"<!-- -->(.*?)<!-- -->閲覧";
inline constexpr std::u16string_view kAnswerCount = u"<span itemProp=\"answerCount\"(.*?)</span>";
inline constexpr std::u16string_view kBreadcrumb = u"<ul itemscope=\"\" (.*?)</li></ul></div>";
inline constexpr std::u16string_view kAsker =
    u"<div class=\"ClapLv2QuestionItem_Pondio-QuestionItem__Head__(.*?)</div></div></div>";
inline constexpr std::u16string_view kBestAnswerer =
    u"ベストアンサー</h2></div></div>(.*?)</div></div></div>";
inline constexpr std::u16string_view kBestAnswererAlt =
    u"<div class=\"ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__(.*?)</div></div></div>";
inline constexpr std::u16string_view kAskerProfileLink =
    u"<div class=\"ClapLv2QuestionItem_(.*?)data-cl-params=\"_cl_link:usr_nm";
inline constexpr std::u16string_view kAnswererProfileLink =
    u"<div class=\"ClapLv2AnswerItem_(.*?)data-cl-params=\"_cl_link:usr_nm";

// Every pattern above, in the order in which a page is read.
inline constexpr std::array<std::u16string_view, 14> kAllPatterns = {
    kQuestionText, kQuestionTextAlt, kBestAnswerHeading, kBestAnswerText,     kBestAnswerTextAlt,
    kDate,         kViewCount,       kAnswerCount,       kBreadcrumb,         kAsker,
    kBestAnswerer, kBestAnswererAlt, kAskerProfileLink,  kAnswererProfileLink};

}  // namespace gleanory::question_page
