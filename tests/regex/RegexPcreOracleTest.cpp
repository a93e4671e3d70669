// The extended syntax beside PCRE2-16 (UTF, no JIT) on rows where both give
// the same meaning: whether there is a match, and the span of every group
// in the first one. PCRE2 is only the reference here.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <gtest/gtest.h>

#include <string>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {
namespace {

// Group spans of the first match as "start-end" (0-based code units, "u"
// for a group that did not take part) joined by ",", or "none".
std::string PcreSpans(const std::u16string& pattern, const std::u16string& subject) {
  // error and offset receive PCRE2's compile error code and position. Only a null result is acted
  // on.
  int error = 0;
  PCRE2_SIZE offset = 0;
  // PCRE2 10.42's start-of-match optimisation misses matches after a
  // look-ahead holding a possessive repetition ("(?=ac*+)[ab]*?a" on " a "),
  // so it is turned off.
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                    PCRE2_UTF | PCRE2_UCP | PCRE2_NO_START_OPTIMIZE, &error, &offset, nullptr);
  // OurSpans never produces this text, so a pattern that PCRE2 rejects always fails the
  // comparison.
  if (code == nullptr) return "compile error";
  // Match data sized from the pattern gives the ovector one start/end pair for every group.
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  // The search starts at code unit 0 with no match options. Lengths are counted in UTF-16 code
  // units, and PCRE2_UTF treats a surrogate pair as one character.
  const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                             0, data, nullptr);
  std::string result = "none";
  // A negative rc (no match or an error) leaves the result as "none", the same text OurSpans gives
  // for a failed Exec.
  if (rc > 0) {
    std::uint32_t groups = 0;
    // The group count comes from the pattern, not from rc, so groups after the last one set still
    // print "u". This matches OurSpans, which loops up to GetGroupCount.
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    result.clear();
    for (std::uint32_t g = 0; g <= groups; ++g) {
      if (g > 0) result += ",";
      // Groups at or above rc were never set, and an unset group below that has PCRE2_UNSET as its
      // start. Both print "u", so "(a)|b" on "b" gives "0-1,u".
      if (g >= static_cast<std::uint32_t>(rc) || ovector[2 * g] == PCRE2_UNSET) {
        result += "u";
      } else {
        // The ovector holds 0-based code-unit offsets, with the end exclusive.
        result += std::to_string(ovector[2 * g]) + "-" + std::to_string(ovector[2 * g + 1]);
      }
    }
  }
  // Both the match data and the compiled code are freed on every path that reaches here.
  pcre2_match_data_free(data);
  pcre2_code_free(code);
  return result;
}

// Formats the engine's first match exactly like PcreSpans, so the two strings can be compared
// whole.
std::string OurSpans(const std::u16string& pattern, const std::u16string& subject) {
  TQuilRegExp regExp;
  regExp.SetExpression(pattern);
  if (!regExp.Exec(subject)) return "none";
  std::string result;
  // The loop includes group 0, the whole match, as PcreSpans does.
  for (int g = 0; g <= regExp.GetGroupCount(); ++g) {
    TGroup& group = regExp.Groups().GetItems(g);
    if (g > 0) result += ",";
    if (!group.GetSuccess()) {
      result += "u";
    } else {
      // GetIndex is 1-based, so 1 is taken off to get PCRE2's 0-based start. The end is start plus
      // length, so index 3 with length 2 prints "2-4".
      const int start = group.GetIndex() - 1;
      result += std::to_string(start) + "-" + std::to_string(start + group.GetLength());
    }
  }
  return result;
}

// Each row pairs a pattern with a subject. Agreement means the same match or no match, and the
// same span or "u" for every group of the first match.
TEST(RegexPcreOracle, ExtendedSyntaxAgreesWithPcre2) {
  const struct {
    const char* pattern;
    const char* subject;
  } cases[] = {
      {"(a|b)\\1", "abbaab"},
      {"(?<x>.)\\k<x>", "xyyz"},
      {"(?P<x>.)\\k{x}(?P=x)", "abbbc"},
      {"(.)(.)\\g-2", "abab"},
      {"(.)\\g{-1}", "xyyz"},
      {"(a+)b\\1", "aaabaa"},
      {"(ab)\\1+", "ababababx"},
      {"(a)?b\\1", "b ab"},
      {"(c[ab]?\?)\\1", "cbaccb"},
      {"(a)\\2(b)", "ab aab"},
      {"(a)(?i)\\1", "aA"},
      {"(?:(a)|b)\\1", "bb aa"},
      {"(a)|\\1b", "b"},
      {"(?=(a+))a", "aaa"},
      {"(?!(a)b)(.)", "ab"},
      {"(?<=ab|xyz)c", "xyzc"},
      {"(?<!a)b", "ab cb"},
      {"(?<=(a))b", "ab"},
      {"(?<=\\bfoo)\\d", "afoo1 foo2"},
      {"(?<=(?<!c)ab)x", "cabx abx"},
      {"(a)b(?<=\\1b)", "ab"},
      {"(?>a+)a", "aaa"},
      {"(?>(a+))b", "aab"},
      {"(?>ab|a)c", "abc"},
      {"(?:(?>a|ab)c)+", "acabcac"},
      {"a(?!)|b", "ab"},
      {"(?|(a)|(b)(c))(d)", "bcd"},
      {"(?|(a)|(b)(c))(d)", "ad"},
      {"(a(?i)b)c", "aBC aBc"},
      {"(?i:a)b", "AB Ab"},
      {"\\QA.B\\E.", "AxBx A.Bx"},
      {"a(?#note)b", "ab"},
      {"foo\\Kbar", "foobar"},
      {"a\\Kx|ab", "ab"},
      {"\\b日本\\b", "日本 語"},
      {"\\Boo\\B", "foo food"},
      {"(?<n>a)(?:(?<m>x)|\\k<n>)", "aa"},
      {"^(?:(a)|b)*\\1", "abba"},
      {"(?=.*(\\d))\\w+", "ab1"},
      {"(?=ac*+)[ab]*?a", " a "},
      {"[ab]+?a+| *b([ab]+?a|c*\\1*\\b)", "ccbcb"},
      // Conditionals, calls and recursion.
      {"(a)?(?(1)b|c)", "xc ab"},
      {"^(?:(a)|b)(?(1)A|B)$", "bB"},
      {"(?<q>\")?\\w+(?(<q>)\")", "\"ab\""},
      {"(?(?=\\d)\\d\\d|[a-z])", "1a 23"},
      {"(?(?<=x)y|z)", "xyzy"},
      {"(?(DEFINE)(?<d>\\d+))(?&d)-(?&d)", "x12-345"},
      {"(a|b)(?1)\\1", "xaba"},
      {"(a(?1)?b)", "aabb"},
      {"(?<p>\\((?:[^()]|(?&p))*\\))", "x(a(b)c)y()"},
      {"^((.)(?:(?1)|.?)\\2)$", "abcba"},
      {"^(\\d+|\\((?1)([+*])(?1)\\))$", "((1+2)*3)"},
      {"(a(?(R1)b|c))(?1)", "acab"},
      {"(a+)(?>(?1))b", "aaab"},
      {"(a+)(?=(?1)b)a", "aab"},
      {"(a)(?!(?1)b)a", "aab aac"},
      {"(?:(?1)|x)(a)?", "a"},
      {"(\\w+)\\s(?1)x", "ab cdx"},
      {"a(?R)?b", "aaabbb"},
  };
  for (const auto& c : cases) {
    // The trace names the failing row, since one test runs every row.
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
    // U16 converts the UTF-8 literals, such as "日本", so both engines receive the same UTF-16 code
    // units.
    const std::u16string pattern = U16(c.pattern);
    const std::u16string subject = U16(c.subject);
    // Comparing whole strings catches a difference in whether there is a match, in which groups
    // took part, or in any boundary.
    EXPECT_EQ(OurSpans(pattern, subject), PcreSpans(pattern, subject));
  }
}

// Backtracking-control verbs alone and inside look-arounds, atomic groups and repetitions,
// compared the same way as the rows above.
TEST(RegexPcreOracle, VerbsAgreeWithPcre2) {
  const struct {
    const char* pattern;
    const char* subject;
  } cases[] = {
      {"a(*COMMIT)b", "acab"},
      {"(*COMMIT)abc", "xabc"},
      {"a(*SKIP)b|c", "abc"},
      {"a+(*SKIP)b", "aaaxab"},
      {"ab(*SKIP)x|b.", "abc"},
      {"a(*SKIP)x|y?", "a"},
      {"ab(*PRUNE)x|b.", "abc"},
      {"a(*THEN)b|ac", "ac"},
      {"a(?:b|c(*THEN)d)|ace", "ace"},
      {"(?:a(?:b(*THEN)c))|abd", "abd"},
      {"(?:a(*THEN)b|ac)+", "acacab"},
      {"(?>a(*THEN)b|c)|ad", "ad"},
      {"(?>a(*THEN)b)|ad", "ad"},
      {"(a(b(*ACCEPT)c)d)", "xabz"},
      {"(?:a(*ACCEPT)|b)+c", "bbad"},
      {"(?>a(*ACCEPT)b)c", "ac"},
      {"(?=(a(*ACCEPT)x))(.)", "ab"},
      {"(?!a(*ACCEPT)b).", "ab"},
      {"(?=(?>a(*ACCEPT)b))a.", "ac"},
      {"(?>a(*PRUNE))b|ac", "ac"},
      {"(?=a(*COMMIT))ab|ac", "ac"},
      {"(?!a(*COMMIT)b)ac", "ac"},
      {"(?=a(*PRUNE)b)a|.", "ac"},
      {"(?=a(*THEN)b)a|.", "ac"},
      {"(?!a(*THEN)b|c)a", "ab"},
      {"aa(*MARK:m)b(*SKIP:m)x|.", "aabc"},
      {"a(*SKIP:n)b|.", "ac"},
      {"a(*SKIP:m)(*MARK:m)x|.", "ab"},
      {"(a+)(*SKIP)(?!)|b", "aab"},
      {"a?(*THEN)\\b|b", "aB"},
      {"a(*MARK:m)(?!b(*SKIP:m)x)|.", "abc"},
      {"a(?!(*MARK:m)b(*SKIP:m)x)|.", "abc"},
      {"(?!(*SKIP:m)x|a)", "a"},
      {"(?!(?!(*SKIP:m)x|a))", "a"},
      {"(x|(?=(*COMMIT)(*FAIL))\\b)?", ""},
      {"(?=a(*MARK:m))a(*SKIP:m)x|.", "ab"},
      {"(?>a(*MARK:m))b(*SKIP:m)x|.", "abc"},
      {"(?=(?=\\S(*MARK:m))(?!(*SKIP:m)x|\\A))", "アa"},
      {"[[:^space:]]?(*THEN:t)\\ba?|a+", "aBB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
    const std::u16string pattern = U16(c.pattern);
    const std::u16string subject = U16(c.subject);
    // A verb that changes where the search restarts shows up as a different span for group 0.
    EXPECT_EQ(OurSpans(pattern, subject), PcreSpans(pattern, subject));
  }
}

}  // namespace
}  // namespace gleanory::test
