// The page patterns that the harvest uses to read the site's result pages
// and question pages, run the way the harvest runs them: a fresh engine per
// pattern, case-insensitive, Exec over the whole text, ExecNext for every
// further match, and always the whole match (group 0).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"

namespace {

using gleanory::test::U16;
using gleanory::test::U8;

// Result page line: the search heading, the count paragraph and three
// entries, the last one written in capitals.
const char* const kResultLine =
    R"(</script><div id="__next"><div class="Layout_Pondio-Layout__2Xq7Y"><main class="Layout_Pondio-Layout__Main__1kHq4">)"
    R"(<h2 class="ClapLv1Heading_Pondio-Heading__3Sy2q">「<!-- -->起動しない<!-- -->」の検索結果</h2>)"
    R"(<p class="Pagination_pagination__result__3cS8m">約<!-- -->1,234<!-- -->件</p>)"
    R"(<ul class="ClapLv3List_Pondio-List__1dpJz">)"
    R"(<li class="ClapLv3List_Pondio-List__ListItem__y_P8W"><div class="ClapLv2ListItem_Pondio-ListItem__3j6RB">)"
    R"(<h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a href="https://detail.pondio.vexlo.co.jp/qa/question_detail/q13301234567" data-cl-params="_cl_vmodule:qa;_cl_link:ttl;_cl_position:1;cid:q13301234567;">パソコンが起動しない</a></h3>)"
    R"(<p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">電源ボタンを押しても画面が真っ暗です…</p>)"
    R"(<p class="ClapLv1Meta_Pondio-Meta__2uF7t">回答<!-- -->3<!-- -->件</p></div></li>)"
    R"(<li class="ClapLv3List_Pondio-List__ListItem__y_P8W"><div class="ClapLv2ListItem_Pondio-ListItem__3j6RB">)"
    R"(<h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a href="https://detail.pondio.vexlo.co.jp/qa/question_detail/q11298765432" data-cl-params="_cl_vmodule:qa;_cl_link:ttl;_cl_position:2;cid:q11298765432;">Macが起動しない時の対処法</a></h3>)"
    R"(<p class="ClapLv1Meta_Pondio-Meta__2uF7t">回答<!-- -->1<!-- -->件</p></div></li>)"
    R"(<LI CLASS="ClapLv3List_Pondio-List__ListItem__y_P8W"><DIV CLASS="ClapLv2ListItem_Pondio-ListItem__3j6RB">)"
    R"(<H3 CLASS="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><A HREF="https://detail.pondio.vexlo.co.jp/qa/question_detail/q14109876543" DATA-CL-PARAMS="_cl_vmodule:qa;_cl_link:ttl;_cl_position:3;cid:q14109876543;">スマホの電源が入らない</A></H3>)"
    R"(</DIV></LI></ul></main></div></div>)";

// A count paragraph without the leading "約", which only the second count
// pattern finds.
const char* const kResultLineExactCount =
    R"(</script><div id="__next"><p class="Pagination_pagination__result__3cS8m">12<!-- -->件</p>)"
    R"(<ul class="ClapLv3List_Pondio-List__1dpJz"><li class="ClapLv3List_Pondio-List__ListItem__y_P8W">)"
    R"(<h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a href="https://detail.pondio.vexlo.co.jp/qa/question_detail/q10200000012" data-cl-params="_cl_vmodule:qa;_cl_link:ttl;_cl_position:1;cid:q10200000012;">プリンターが認識されない</a></h3>)"
    R"(</li></ul></div>)";

// A plain section heading before the first entry: the lazy middle starts at
// the leftmost "<h3 class=" and runs to the first "</a></h3>".
const char* const kResultLineSectionHeading =
    R"(<h3 class="ClapLv1Heading_Pondio-Heading__3Sy2q">関連する質問</h3><ul><li>)"
    R"(<h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a href="https://detail.pondio.vexlo.co.jp/qa/question_detail/q13300000003" data-cl-params="cid:q13300000003;">外付けHDDが認識されない</a></h3>)"
    R"(</li></ul>)";

// Headings broken by a line feed or by CR LF are not entries; the heading
// after them is.
const char* const kResultTextWithLineFeed =
    "<h3 class=\"ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC\"><a "
    "data-cl-params=\"cid:q10000000001;\">"
    "改行を\n含むタイトル</a></h3>"
    "<h3 class=\"ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC\"><a "
    "data-cl-params=\"cid:q10000000002;\">"
    "次の質問</a></h3>";
// The CR LF sits between the closing anchor and the closing heading tag, so the first heading
// never holds the literal "</a></h3>" that kEntry needs. The expected result shows the lazy middle
// cannot run across the CR LF to the second heading's end marker either, so the only match begins
// at the second "<h3 class=". Both line-break cases expect just that one match, which ties the
// entry pattern to single-line headings.
const char* const kResultTextWithCrLf =
    "<h3 class=\"ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC\"><a "
    "data-cl-params=\"cid:q10000000003;\">"
    "改行を含む</a>\r\n</h3>"
    "<h3 class=\"ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC\"><a "
    "data-cl-params=\"cid:q10000000004;\">"
    "次の質問</a></h3>";

// ".+?" takes at least one character: an empty count is passed over up to
// the next "<!-- -->件".
const char* const kEmptyCountText =
    R"(<p class="Pagination_pagination__result__3cS8m">約<!-- --><!-- -->件</p><p>約<!-- -->3<!-- -->件</p>)";

// Question page text (body lines joined with "[BR]"): breadcrumb, question
// with a supplement and a button after it, a best answer and one more answer.
const char* const kQuestionPage =
    R"(<div id="root"><div class="Layout_Pondio-Layout__2Xq7Y">[BR])"
    R"(<div class="ClapLv1Breadcrumb_Pondio-Breadcrumb__1x7Nq"><ul itemscope="" itemType="https://schema.org/BreadcrumbList" class="ClapLv1Breadcrumb_Pondio-Breadcrumb__List__2mQ8s">)"
    R"(<li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/"><span itemProp="name">Pondioトップ</span></a></li>)"
    R"(<li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/category"><span itemProp="name">カテゴリ一覧</span></a></li>)"
    R"(<li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/category/2078297616"><span itemProp="name">パソコン</span></a></li>)"
    R"(<li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/category/2078297622"><span itemProp="name">Windows 11</span></a></li></ul></div>[BR])"
    R"(<div class="ClapLv3QuestionDetail_Pondio-QuestionDetail__1aB2c"><div class="ClapLv2QuestionItem_Pondio-QuestionItem__3mN4p">)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Head__2a8eZ"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ">)"
    R"(<a href="https://pondio.vexlo.co.jp/user/1a2b3c4d5e" data-cl-params="_cl_link:usr_nm;_cl_position:0;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">tak********さん</p></a>)"
    R"(<div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemProp="dateCreated" dateTime="2024-03-02T10:15:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/2 10:15</p></div></div></div>)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Body__4dE5f"><h1 class="ClapLv1Heading_Pondio-Heading__3Sy2q">Windows 11が起動しません</h1></div>)"
    R"(<div><div class="ClapLv2QuestionItem_Pondio-QuestionItem__Text__1RtQa"><p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">Windows 11のパソコンが起動しません。</p>[BR])"
    R"(<p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">電源ランプは点きます。</p>)"
    R"(<div class="ClapLv1TextBlock_Pondio-TextBlock__Supplement__2xk4T"><span class="ClapLv1TextBlock_Pondio-TextBlock__Label__1qYw3">補足</span></div>)"
    R"(<p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">セーフモードも試しました。</p></div>)"
    R"(<button type="button" class="ClapLv1ClapButton_Pondio-ClapButton__3mGhq"><span>共感した</span></button>)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Meta__3kP2x"><span itemProp="answerCount" class="ClapLv1Meta_Pondio-Meta__Count__1sD4w">2</span>)"
    R"(<span class="ClapLv1Meta_Pondio-Meta__Item__2uF7t"><!-- -->1,234<!-- -->閲覧</span></div></div></div>[BR])"
    R"(<div class="ClapLv3AnswerList_Pondio-AnswerList__5gH6i"><div class="ClapLv2AnswerItem_Pondio-AnswerItem__2Ycq4">)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__Best__1pQ2r"><div><h2 class="ClapLv1Heading_Pondio-Heading__3Sy2q">ベストアンサー</h2></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__1Hx9b"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ">)"
    R"(<a href="https://pondio.vexlo.co.jp/user/9z8y7x6w5v" data-cl-params="_cl_link:usr_nm;_cl_position:1;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">pc_helper_99さん</p></a>)"
    R"(<div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemProp="dateCreated" dateTime="2024-03-02T11:40:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/2 11:40</p></div></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemBody__6jK7l"><h3 style="width:100%" class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">放電してから[BR]起動してみてください。</h3></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__2Ycq4">)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__1Hx9b"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ">)"
    R"(<a href="https://pondio.vexlo.co.jp/user/5u4t3s2r1q" data-cl-params="_cl_link:usr_nm;_cl_position:2;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">mac_fan_2010さん</p></a>)"
    R"(<div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemProp="dateCreated" dateTime="2024-03-03T08:05:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/3 8:05</p></div></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemBody__6jK7l"><p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">メモリの差し直しも有効です。</p></div></div></div></div></div>)";

// Question page text with lower-case attribute names (as browsers serialise
// them): an image before the question text and no button after it, a coin
// count before the view count, a best answer that ends in an image and only
// the question's own date.
const char* const kQuestionPageWithImages =
    R"(<div id="root"><div class="Layout_Pondio-Layout__2Xq7Y"><div class="ClapLv3QuestionDetail_Pondio-QuestionDetail__1aB2c"><div class="ClapLv2QuestionItem_Pondio-QuestionItem__3mN4p">)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Head__2a8eZ"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ">)"
    R"(<a href="https://pondio.vexlo.co.jp/user/0f1e2d3c4b" data-cl-params="_cl_link:usr_nm;_cl_position:0;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">hana_suki_22さん</p></a>)"
    R"(<div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemprop="dateCreated" datetime="2023-05-14T21:03:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2023/5/14 21:03</p></div></div></div>)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Coin__7mN8o">知恵コイン<!-- -->50<!-- -->枚</div>)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Body__4dE5f"><h1 class="ClapLv1Heading_Pondio-Heading__3Sy2q">この花の名前を教えてください</h1></div>)"
    R"(<div><div class="ClapLv2QuestionItem_Pondio-QuestionItem__Text__1RtQa"><div class="ClapLv1ImagePosted_Pondio-ImagePosted__2mXy1">)"
    R"(<img src="https://pondio-pctr.c.vimg.jp/q/0a1b2c3d.jpg?w=300&amp;h=300" alt="画像" class="ClapLv1ImagePosted_Pondio-ImagePosted__Image__3fT6K"/></div>)"
    R"(<p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">庭に咲いていました。[BR]この花の名前を教えてください。</p></div></div>)"
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Meta__3kP2x"><span itemprop="answerCount" class="ClapLv1Meta_Pondio-Meta__Count__1sD4w">1</span>)"
    R"(<span class="ClapLv1Meta_Pondio-Meta__Item__2uF7t"><!-- -->87<!-- -->閲覧</span></div></div></div>[BR])"
    R"(<div class="ClapLv3AnswerList_Pondio-AnswerList__5gH6i"><div class="ClapLv2AnswerItem_Pondio-AnswerItem__2Ycq4">)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__Best__1pQ2r"><div><h2 class="ClapLv1Heading_Pondio-Heading__3Sy2q">ベストアンサー</h2></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__1Hx9b"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ">)"
    R"(<a href="https://pondio.vexlo.co.jp/user/7g8h9i0j1k" data-cl-params="_cl_link:usr_nm;_cl_position:1;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">botanist_jpさん</p></a></div></div></div>)"
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemBody__6jK7l"><h2 style="width:100%" class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">ハナミズキです。[BR]春に白い花が咲きます。)"
    R"(<img src="https://pondio-pctr.c.vimg.jp/a/9f8e7d6c.jpg?w=300" alt="画像" class="ClapLv1ImagePosted_Pondio-ImagePosted__Image__3fT6K"/></h2></div></div></div></div></div>)";

// The patterns exactly as the harvest uses them.
const char* const kCountApprox = "約<!-- -->.+?<!-- -->件";
// Starts at the count paragraph itself rather than at the approximate marker, so it finds the
// count whether or not "約" comes before the number. Trace on kResultLine: the literal prefix
// matches the paragraph's class up to "result". The lazy group then takes the rest of the class
// name, the closing quote and bracket, and "約<!-- -->1,234", and stops at the first "<!-- -->件".
// On kResultLineExactCount the group ends with "12" instead.
const char* const kCountExact = R"(<p class="Pagination_pagination__result(.+?)<!-- -->件)";
// The whole match runs from the leftmost "<h3 class=" to the nearest following "</a></h3>". On
// kResultLine the expected list shows ExecNext yields the three entries one each, in page order,
// and the h2 search heading is never part of a match. The capitalised third entry matches only
// because case is ignored, and its "</A></H3>" still satisfies the lower-case end marker.
const char* const kEntry = "<h3 class=(.*?)</a></h3>";
// Requires the question text block to be followed directly by "</div><button ". The lazy middle
// takes the text paragraphs, the "[BR]" joins and the supplement block, and stops at the first
// such pair. A page with no button after the text, like kQuestionPageWithImages, gives no match at
// all; the QuestionTextFallback case runs kQuestionTextNoButton on that same page.
const char* const kQuestionText = R"(</h1></div><div><div class="ClapLv2(.*?)</div><button )";
// Ends instead at the first "</p></div></div>", which closes the last text paragraph and its two
// wrapping divs. On kQuestionPageWithImages the middle therefore carries the posted image block
// and the text paragraph with its "[BR]", and the "&amp;" entity in the image address passes
// through unchanged.
const char* const kQuestionTextNoButton =
    R"(</h1></div><div><div class="ClapLv2(.*?)</p></div></div>)";
// A plain literal with no group, so the whole match is just the heading text. The cases only tell
// whether a best answer section is there: one match on kQuestionPage, none on the result page.
const char* const kBestAnswerHeading = ">ベストアンサー</h2>";
// Runs from the best answer's styled h2 lazily to the first image class name that follows the alt
// attribute. On kQuestionPageWithImages the question's own image has the same alt text, but it
// lies before the styled h2, so the match cannot start there. The whole match ends partway into
// the answer image's class name. kQuestionPage has a styled h3 and no image in the best answer, so
// nothing matches.
const char* const kBestAnswerWithImage =
    R"(<h2 style="width(.*?) alt="画像" class="ClapLv1ImagePosted_)";
// The best answer body on kQuestionPage is a styled h3. The middle keeps its "[BR]" join and stops
// at the first "</h3></div></div>", which closes the body and the answer item. The page has only
// one styled h3, so the single match is complete.
const char* const kBestAnswerText = R"(<h3 style="width(.*?)</h3></div></div>)";
// Each date paragraph ends with "</p></div>", so the lazy middle stops inside its own info block
// and ExecNext moves on to the next date. That gives three matches on kQuestionPage: the question,
// the best answer and the second answer. kQuestionPageWithImages writes "itemprop" and "datetime"
// in lower case and still matches because case is ignored; its best answer has no date, so it
// gives only one match.
const char* const kDateCreated = R"(<p itemProp="dateCreated"(.*?)</p></div>)";
// The lazy middle shortens only at the right end; the start is the leftmost "<!-- -->" from which
// a "<!-- -->閲覧" can be reached. On kQuestionPage the first separator is the view count's own,
// which gives a short match. On kQuestionPageWithImages the coin count's separator comes first, so
// the match stretches from the coin number through the title, question text and answer count up to
// the view count.
const char* const kViewCount = "<!-- -->(.*?)<!-- -->閲覧";
// The lower-case "itemprop" on kQuestionPageWithImages matches only because case is ignored. On
// both pages the middle holds the class and the bare count and ends at the first "</span>".
const char* const kAnswerCount = R"(<span itemProp="answerCount"(.*?)</span>)";
// Only the breadcrumb list opens as "<ul itemscope", so the start is unique. The middle ends at
// the first "</li></ul></div>", which closes the last crumb. kQuestionPageWithImages has no such
// list, so it gives no match.
const char* const kBreadcrumb = R"(<ul itemscope="" (.*?)</li></ul></div>)";
// The asker's head block nests two divs inside it, so the first "</div></div></div>" after its
// opening closes exactly the head, taking the name link and the question date with it.
const char* const kAsker =
    R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Head__(.*?)</div></div></div>)";
// Has no leading "<": it starts at the heading text and takes the answerer's head up to the first
// "</div></div></div>". On kQuestionPageWithImages the best answer has no date, so that triple
// close follows right after the name link.
const char* const kBestAnswerer = "ベストアンサー</h2></div></div>(.*?)</div></div></div>";
// Matches one head per answer item. On kQuestionPage the best answer and the second answer give
// two matches in order, each ending at the triple close after its date.
const char* const kAnswererHead =
    R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__(.*?)</div></div></div>)";
// The start is the leftmost "<div class=\"ClapLv2QuestionItem_", which is the outer question item
// and not its head. The match therefore also holds that wrapper and the head's opening tags before
// it stops at the first user-name link parameter. The case is marked incomplete, so only this
// first match is checked.
const char* const kAskerProfile =
    R"(<div class="ClapLv2QuestionItem_(.*?)data-cl-params="_cl_link:usr_nm)";
// Starts at the outer answer item, so on kQuestionPageWithImages the match takes in the best
// answer heading block before the answerer's name link. No further user-name link follows on that
// page, so the case expects ExecNext to fail afterwards.
const char* const kAnswererProfile =
    R"(<div class="ClapLv2AnswerItem_(.*?)data-cl-params="_cl_link:usr_nm)";

// One table row: a pattern, the page it runs over, and what the loop must collect from it.
struct PageCase {
  // Becomes the test name through the generator in INSTANTIATE_TEST_SUITE_P, so it must be unique
  // within kCases and use only letters, digits and underscores.
  const char* name;
  // Written in UTF-8 and converted with U16 before it reaches the engine.
  const char* pattern;
  // UTF-8 page text. The test converts it with U16 and checks each match against a slice of the
  // converted text.
  const char* text;
  // The first whole matches in page order; empty when nothing matches.
  std::vector<std::string> matches;
  // Whether `matches` lists every match (ExecNext must then fail after it).
  bool complete;
};

// gtest finds this overload through argument-dependent lookup in the same namespace, so failure
// messages print a case's name instead of its long page text and pattern.
void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.name;
}

// Empty fixture; each instance receives one PageCase through GetParam.
class PagePatternsTest : public testing::TestWithParam<PageCase> {};

// Runs one pattern over one page the way the harvest does and compares the collected whole matches
// with the case's list. It then checks the state the engine is left in after its last failed
// search.
TEST_P(PagePatternsTest, FindsTheWholeMatchesInPageOrder) {
  const PageCase& c = GetParam();
  // Converted once and kept, so each match can be checked against a slice of this exact text.
  const std::u16string text = U16(c.text);
  // A fresh engine per case, so no search position or groups carry over from another pattern.
  TQuilRegExp re;
  re.SetExpression(U16(c.pattern));
  // The expectations depend on case-insensitive matching: EntriesIncludingCapitals and the
  // lower-case "itemprop" cases would fail if case counted.
  re.SetOptions(0, true);

  // Collected in UTF-8, so a failure shows readable text next to the expected list.
  std::vector<std::string> found;
  // Exec searches the whole text from its start; ExecNext below continues from the match it found.
  bool matched = re.Exec(text);
  while (matched) {
    // Group 0 is the whole match. The harvest reads only this group, so the capture groups in the
    // patterns are not checked here.
    TGroup& whole = re.Groups().GetItems(0);
    ASSERT_TRUE(whole.GetSuccess());
    // GetIndex is treated as 1-based: a match at the very start of the text reports 1, which
    // becomes offset 0 for substr below, so a value under 1 cannot name a position.
    ASSERT_GE(whole.GetIndex(), 1);
    // Checks that the reported index and length point at exactly the returned text; for example,
    // index 1 and length 5 must equal the first five UTF-16 units.
    ASSERT_EQ(whole.GetStrings(), text.substr(static_cast<std::size_t>(whole.GetIndex() - 1),
                                              static_cast<std::size_t>(whole.GetLength())));
    // Only the match text is kept, so two cases with equal text at different positions compare
    // alike; the position itself is covered by the slice check above.
    found.push_back(U8(whole.GetStrings()));
    // An incomplete case stops once its listed matches are collected and leaves matched true, so
    // the failure checks below are skipped. A complete case keeps calling ExecNext until it fails,
    // so any extra match lengthens found and fails the comparison. With an empty list this check
    // never fires, since found holds at least one entry here.
    if (!c.complete && found.size() == c.matches.size()) break;
    // The expected lists show the matches come out in page order without overlapping.
    matched = re.ExecNext();
  }

  // A missing match, an extra match or a wrong order all show up here as one vector mismatch.
  EXPECT_EQ(found, c.matches);
  // Reached with matched false only when the last Exec or ExecNext failed, which is how each
  // complete case ends.
  if (!matched) {
    // After the failed search the whole match reads as the empty text.
    EXPECT_FALSE(re.Groups().GetItems(0).GetSuccess());
    // Compared with u"" so that text from the last success does not linger in group 0.
    EXPECT_EQ(re.Groups().GetItems(0).GetStrings(), u"");
    // Another ExecNext after a failure must keep failing and not start the search over.
    EXPECT_FALSE(re.ExecNext());
  }
}

// Cases are grouped by page kind. A row that expects {} with complete true asserts that Exec finds
// nothing, and the failure checks then apply straight after Exec.
const PageCase
    kCases
        [] =
            {
                // Result page (search-result walk).
                {"CountApproximate",
                 kCountApprox,
                 kResultLine,
                 {"約<!-- -->1,234<!-- -->件"},
                 true},
                {"CountApproximateAbsent", kCountApprox, kResultLineExactCount, {}, true},
                {"CountApproximateNeedsADigit",
                 kCountApprox,
                 kEmptyCountText,
                 {"約<!-- --><!-- -->件</p><p>約<!-- -->3<!-- -->件"},
                 true},
                {"CountParagraph",
                 kCountExact,
                 kResultLine,
                 {R"(<p class="Pagination_pagination__result__3cS8m">約<!-- -->1,234<!-- -->件)"},
                 true},
                {"CountParagraphWithoutApprox",
                 kCountExact,
                 kResultLineExactCount,
                 {R"(<p class="Pagination_pagination__result__3cS8m">12<!-- -->件)"},
                 true},
                {"EntriesIncludingCapitals",
                 kEntry,
                 kResultLine,
                 {R"(<h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a href="https://detail.pondio.vexlo.co.jp/qa/question_detail/q13301234567" data-cl-params="_cl_vmodule:qa;_cl_link:ttl;_cl_position:1;cid:q13301234567;">パソコンが起動しない</a></h3>)",
                  R"(<h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a href="https://detail.pondio.vexlo.co.jp/qa/question_detail/q11298765432" data-cl-params="_cl_vmodule:qa;_cl_link:ttl;_cl_position:2;cid:q11298765432;">Macが起動しない時の対処法</a></h3>)",
                  R"(<H3 CLASS="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><A HREF="https://detail.pondio.vexlo.co.jp/qa/question_detail/q14109876543" DATA-CL-PARAMS="_cl_vmodule:qa;_cl_link:ttl;_cl_position:3;cid:q14109876543;">スマホの電源が入らない</A></H3>)"},
                 true},
                {"EntryAfterSectionHeading",
                 kEntry,
                 kResultLineSectionHeading,
                 {R"(<h3 class="ClapLv1Heading_Pondio-Heading__3Sy2q">関連する質問</h3><ul><li><h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a href="https://detail.pondio.vexlo.co.jp/qa/question_detail/q13300000003" data-cl-params="cid:q13300000003;">外付けHDDが認識されない</a></h3>)"},
                 true},
                {"EntryBrokenByLineFeed",
                 kEntry,
                 kResultTextWithLineFeed,
                 {R"(<h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a data-cl-params="cid:q10000000002;">次の質問</a></h3>)"},
                 true},
                {"EntryBrokenByCrLf",
                 kEntry,
                 kResultTextWithCrLf,
                 {R"(<h3 class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC"><a data-cl-params="cid:q10000000004;">次の質問</a></h3>)"},
                 true},

                // Question page (question text, best answer, dates, counts, people).
                {"QuestionTextBeforeButton",
                 kQuestionText,
                 kQuestionPage,
                 {R"(</h1></div><div><div class="ClapLv2QuestionItem_Pondio-QuestionItem__Text__1RtQa"><p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">Windows 11のパソコンが起動しません。</p>[BR]<p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">電源ランプは点きます。</p><div class="ClapLv1TextBlock_Pondio-TextBlock__Supplement__2xk4T"><span class="ClapLv1TextBlock_Pondio-TextBlock__Label__1qYw3">補足</span></div><p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">セーフモードも試しました。</p></div><button )"},
                 true},
                {"QuestionTextWithoutButton", kQuestionText, kQuestionPageWithImages, {}, true},
                {"QuestionTextFallback",
                 kQuestionTextNoButton,
                 kQuestionPageWithImages,
                 {R"(</h1></div><div><div class="ClapLv2QuestionItem_Pondio-QuestionItem__Text__1RtQa"><div class="ClapLv1ImagePosted_Pondio-ImagePosted__2mXy1"><img src="https://pondio-pctr.c.vimg.jp/q/0a1b2c3d.jpg?w=300&amp;h=300" alt="画像" class="ClapLv1ImagePosted_Pondio-ImagePosted__Image__3fT6K"/></div><p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">庭に咲いていました。[BR]この花の名前を教えてください。</p></div></div>)"},
                 true},
                {"BestAnswerHeading",
                 kBestAnswerHeading,
                 kQuestionPage,
                 {">ベストアンサー</h2>"},
                 true},
                {"BestAnswerHeadingAbsent", kBestAnswerHeading, kResultLine, {}, true},
                {"BestAnswerEndingInImage",
                 kBestAnswerWithImage,
                 kQuestionPageWithImages,
                 {R"(<h2 style="width:100%" class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">ハナミズキです。[BR]春に白い花が咲きます。<img src="https://pondio-pctr.c.vimg.jp/a/9f8e7d6c.jpg?w=300" alt="画像" class="ClapLv1ImagePosted_)"},
                 true},
                {"BestAnswerWithoutImage", kBestAnswerWithImage, kQuestionPage, {}, true},
                {"BestAnswerText",
                 kBestAnswerText,
                 kQuestionPage,
                 {R"(<h3 style="width:100%" class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">放電してから[BR]起動してみてください。</h3></div></div>)"},
                 true},
                {"DatesOfQuestionAndAnswers",
                 kDateCreated,
                 kQuestionPage,
                 {R"(<p itemProp="dateCreated" dateTime="2024-03-02T10:15:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/2 10:15</p></div>)",
                  R"(<p itemProp="dateCreated" dateTime="2024-03-02T11:40:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/2 11:40</p></div>)",
                  R"(<p itemProp="dateCreated" dateTime="2024-03-03T08:05:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/3 8:05</p></div>)"},
                 true},
                {"DateInLowerCaseMarkup",
                 kDateCreated,
                 kQuestionPageWithImages,
                 {R"(<p itemprop="dateCreated" datetime="2023-05-14T21:03:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2023/5/14 21:03</p></div>)"},
                 true},
                {"ViewCount", kViewCount, kQuestionPage, {"<!-- -->1,234<!-- -->閲覧"}, true},
                {"ViewCountFromLeftmostSeparator",
                 kViewCount,
                 kQuestionPageWithImages,
                 {R"(<!-- -->50<!-- -->枚</div><div class="ClapLv2QuestionItem_Pondio-QuestionItem__Body__4dE5f"><h1 class="ClapLv1Heading_Pondio-Heading__3Sy2q">この花の名前を教えてください</h1></div><div><div class="ClapLv2QuestionItem_Pondio-QuestionItem__Text__1RtQa"><div class="ClapLv1ImagePosted_Pondio-ImagePosted__2mXy1"><img src="https://pondio-pctr.c.vimg.jp/q/0a1b2c3d.jpg?w=300&amp;h=300" alt="画像" class="ClapLv1ImagePosted_Pondio-ImagePosted__Image__3fT6K"/></div><p class="ClapLv1TextBlock_Pondio-TextBlock__Text__1jsQC">庭に咲いていました。[BR]この花の名前を教えてください。</p></div></div><div class="ClapLv2QuestionItem_Pondio-QuestionItem__Meta__3kP2x"><span itemprop="answerCount" class="ClapLv1Meta_Pondio-Meta__Count__1sD4w">1</span><span class="ClapLv1Meta_Pondio-Meta__Item__2uF7t"><!-- -->87<!-- -->閲覧)"},
                 true},
                {"AnswerCount",
                 kAnswerCount,
                 kQuestionPage,
                 {R"(<span itemProp="answerCount" class="ClapLv1Meta_Pondio-Meta__Count__1sD4w">2</span>)"},
                 true},
                {"AnswerCountInLowerCaseMarkup",
                 kAnswerCount,
                 kQuestionPageWithImages,
                 {R"(<span itemprop="answerCount" class="ClapLv1Meta_Pondio-Meta__Count__1sD4w">1</span>)"},
                 true},
                {"Breadcrumb",
                 kBreadcrumb,
                 kQuestionPage,
                 {R"(<ul itemscope="" itemType="https://schema.org/BreadcrumbList" class="ClapLv1Breadcrumb_Pondio-Breadcrumb__List__2mQ8s"><li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/"><span itemProp="name">Pondioトップ</span></a></li><li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/category"><span itemProp="name">カテゴリ一覧</span></a></li><li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/category/2078297616"><span itemProp="name">パソコン</span></a></li><li itemProp="itemListElement" itemscope="" itemType="https://schema.org/ListItem"><a itemProp="item" href="https://pondio.vexlo.co.jp/category/2078297622"><span itemProp="name">Windows 11</span></a></li></ul></div>)"},
                 true},
                {"BreadcrumbAbsent", kBreadcrumb, kQuestionPageWithImages, {}, true},
                {"Asker",
                 kAsker,
                 kQuestionPage,
                 {R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__Head__2a8eZ"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ"><a href="https://pondio.vexlo.co.jp/user/1a2b3c4d5e" data-cl-params="_cl_link:usr_nm;_cl_position:0;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">tak********さん</p></a><div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemProp="dateCreated" dateTime="2024-03-02T10:15:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/2 10:15</p></div></div></div>)"},
                 true},
                {"BestAnswerer",
                 kBestAnswerer,
                 kQuestionPageWithImages,
                 {R"(ベストアンサー</h2></div></div><div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__1Hx9b"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ"><a href="https://pondio.vexlo.co.jp/user/7g8h9i0j1k" data-cl-params="_cl_link:usr_nm;_cl_position:1;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">botanist_jpさん</p></a></div></div></div>)"},
                 true},
                {"AnswererHeads", kAnswererHead, kQuestionPage, {R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__1Hx9b"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ"><a href="https://pondio.vexlo.co.jp/user/9z8y7x6w5v" data-cl-params="_cl_link:usr_nm;_cl_position:1;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">pc_helper_99さん</p></a><div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemProp="dateCreated" dateTime="2024-03-02T11:40:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/2 11:40</p></div></div></div>)", R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__1Hx9b"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ"><a href="https://pondio.vexlo.co.jp/user/5u4t3s2r1q" data-cl-params="_cl_link:usr_nm;_cl_position:2;"><p class="ClapLv1UserInfo_Pondio-UserInfo__Name__2BzMp">mac_fan_2010さん</p></a><div class="ClapLv1UserInfo_Pondio-UserInfo__Info__3pX0f"><p itemProp="dateCreated" dateTime="2024-03-03T08:05:00+09:00" class="ClapLv1UserInfo_Pondio-UserInfo__Date__1nB4x">2024/3/3 8:05</p></div></div></div>)"}, true},
                {"AskerProfile",
                 kAskerProfile,
                 kQuestionPage,
                 {R"(<div class="ClapLv2QuestionItem_Pondio-QuestionItem__3mN4p"><div class="ClapLv2QuestionItem_Pondio-QuestionItem__Head__2a8eZ"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ"><a href="https://pondio.vexlo.co.jp/user/1a2b3c4d5e" data-cl-params="_cl_link:usr_nm)"},
                 false},
                {"BestAnswererProfile",
                 kAnswererProfile,
                 kQuestionPageWithImages,
                 {R"(<div class="ClapLv2AnswerItem_Pondio-AnswerItem__2Ycq4"><div class="ClapLv2AnswerItem_Pondio-AnswerItem__Best__1pQ2r"><div><h2 class="ClapLv1Heading_Pondio-Heading__3Sy2q">ベストアンサー</h2></div></div><div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__1Hx9b"><div class="ClapLv1UserInfo_Pondio-UserInfo__3cYfZ"><a href="https://pondio.vexlo.co.jp/user/7g8h9i0j1k" data-cl-params="_cl_link:usr_nm)"},
                 true},
};

// ValuesIn runs the test once per element of kCases, in table order.
INSTANTIATE_TEST_SUITE_P(HarvestPatterns, PagePatternsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PageCase>& info) {
                           // Names each instance after its case, so a failure reads as
                           // HarvestPatterns/PagePatternsTest.FindsTheWholeMatchesInPageOrder/CountApproximate
                           // and the like.
                           return std::string(info.param.name);
                         });

}  // namespace
