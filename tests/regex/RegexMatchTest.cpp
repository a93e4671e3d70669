// Matching: every match that Exec and ExecNext find, for tables of
// patterns, options and subjects.

#include <gtest/gtest.h>

#include "RegexTestSupport.h"

namespace gleanory::test {
namespace {

// Option 0 folds case beyond ASCII but one letter to one letter, so Straße matches STRAßE and not
// strasse. The empty pattern matches at every position including after the last, three times on
// ab. \12 is octal because no group exists, in \18 the 8 ends the octal digits after \1, and \0101
// stops after three digits. Braces that form no count, a{,5} and a{ 2}, are literal, though a{2,
// 3} is a count.
TEST(RegexMatch, LiteralsAndLetterCase) {
  const MatchCase cases[] = {
      {"ABC", "", "abc", ""},
      {"ABC", "0", "xabcABC", "2:abc|5:ABC"},
      {"abc", "", "ababcabc", "3:abc|6:abc"},
      {"a", "", "", ""},
      {"", "", "", "1:"},
      {"", "", "ab", "1:|2:|3:"},
      {"Straße", "0", "STRAßE strasse", "1:STRAßE"},
      {"ÀÉ", "0", "àé", "1:àé"},
      {"ｖｅｘｌｏ", "0", "ＶＥＸＬＯ", "1:ＶＥＸＬＯ"},
      {"ベストアンサー", "0", "…>ベストアンサー</h2>", "3:ベストアンサー"},
      {"約<!-- -->.+?<!-- -->件", "0", "約<!-- -->1,234<!-- -->件", "1:約<!-- -->1,234<!-- -->件"},
      {"<P ITEMPROP=\"x\"", "0", "<p itemProp=\"X\">", "1:<p itemProp=\"X\""},
      {"あ", "6", "ア", "1:ア"},
      {"あ", "", "ア", ""},
      {"😀", "0", "x😀", "2:😀"},
      {"𐐨", "0", "𐐀", "1:𐐀"},  // Deseret letters, above U+FFFF
      {"\\x41\\x{3042}\\101\\t\\n", "", "Aあ A\t\n", ""},
      {"\\x41\\x{3042}\\101\\t\\n", "", "AあA\t\n", "1:AあA\t\n"},
      {"\\cA\\c[\\e\\a\\f\\r", "", "\x01\x1b\x1b\x07\x0c\r", "1:\x01\x1b\x1b\x07\x0c\r"},
      {"\\12\\18", "",
       "\n\x01"
       "8",
       "1:\n\x01"
       "8"},
      {"\\0101", "", "\b1", "1:\b1"},
      {"a\\.b\\*", "", "a.b* axb", "1:a.b*"},
      {"a{,5}", "", "aa{,5}", "2:a{,5}"},
      {"a{ 2}", "", "a{ 2}", "1:a{ 2}"},
      {"a(?)b", "", "ab", "1:ab"},
      {"a b\tc\n", "4", "abc", "1:abc"},
      {"a b", "", "abc a b", "5:a b"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

// A dot skips \n, \r and U+2028 unless option 3 is set, and it takes one UTF-16 unit, so one emoji
// gives two matches. In a class a leading ], a - at either end or after a shorthand, and [\b] all
// match literally, and [:a] is no named class. \d and \w take non-ASCII digits and letters, \s
// takes U+3000 but not \x0b, and \R takes \r\n as one match.
TEST(RegexMatch, DotsClassesAndShorthands) {
  const MatchCase cases[] = {
      {".", "", "a\nb", "1:a|3:b"},
      {".", "3", "\n\r", "1:\n|2:\r"},
      {"a.c", "", "a\u2028c abc", "5:abc"},
      {".", "", "😀", "1:\xef\xbf\xbd|2:\xef\xbf\xbd"},  // two lone halves
      {"[a-c]+", "0", "xBcAy", "2:BcA"},
      {"[^a-c]", "", "abz", "3:z"},
      {"[]]", "", "a]", "2:]"},
      {"[a]]", "", "]a", "1:]|2:a"},
      {"[^]a]", "", "]ab", "3:b"},
      {"[a-]", "", "x-a", "2:-|3:a"},
      {"[-a]", "", "-", "1:-"},
      {"[a\\-z]", "", "b-z", "2:-|3:z"},
      {"[\\d-z]", "", "5-z", "1:5|2:-|3:z"},
      {"[\\b]", "", "ab", "2:b"},
      {"[:a]", "", "a:", "1:a|2::"},
      {"[あ-う]", "", "いえ", "1:い"},
      {"[ア]", "6", "あア", "1:あ|2:ア"},
      {"[😀-😂]", "", "😁x", "1:😁"},
      {"[\\x{3042}\\n]", "", "\nあ", "1:\n|2:あ"},
      {"\\d+", "", "a٣5", "2:٣5"},
      {"\\D", "", "5x", "2:x"},
      {"\\w+", "", "日本語 a_1", "1:日本語|5:a_1"},
      {"\\W", "", "a-b", "2:-"},
      {"\\s", "", "a\u3000b\x0b", "2:\u3000"},
      {"\\S+", "", " ab ", "2:ab"},
      {"\\h", "", "a\tb\u3000", "2:\t|4:\u3000"},
      {"\\v", "", "a\u2028", "2:\u2028"},
      {"\\R", "", "a\r\nb\n", "2:\r\n|5:\n"},
      {"[\\d_]", "", "٣_x", "1:٣|2:_"},
      {"[^\\s]", "", " x", "2:x"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

// Under option 1 a lone \r ends a line too, so in a\r\nb the position between \r and \n, at 3, is
// a line start. $ holds before a final \n and at the end, \Z also before a final \r\n, and \z only
// at the end; anchors may take a quantifier.
TEST(RegexMatch, AnchorsAndLineBreaks) {
  const MatchCase cases[] = {
      {"^a", "", "ba", ""},
      {"^a", "", "ab", "1:a"},
      {"^", "", "a\nb", "1:"},
      {"^", "1", "a\r\nb", "1:|3:|4:"},
      {"^x", "1", "a\nx", "3:x"},
      {"$", "", "ab\n", "3:|4:"},
      {"$", "", "ab\r\n", "4:|5:"},
      {"$", "1", "a\nb", "2:|4:"},
      {"a$", "1", "a\nab", "1:a"},
      {"\\Z", "", "ab\r\n", "3:|4:|5:"},
      {"\\z", "", "ab\n", "4:"},
      {"a\\Z", "", "aa\n", "2:a"},
      {"a\\z", "", "aa\n", ""},
      {"\\Aa", "", "aa", "1:a"},
      {"\\bab\\b", "", "ab cab ab", "1:ab|8:ab"},
      {"\\Bb", "", "b ab", "4:b"},
      {"^*a", "", "ba", "2:a"},
      {"$+", "", "a", "2:"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

// An empty match is still reported at the end after a non-empty one reaches it, as a* on baaa
// gives 5:. A possessive loop gives nothing back: (?:a|ab)*+b on abb keeps a, the first
// alternative that fits, matches ab, and leaves the last b to match alone at 3. Lazy counts take
// the least, so a{2,3}? gives aa twice.
TEST(RegexMatch, Repetition) {
  const MatchCase cases[] = {
      {"a*", "", "baaa", "1:|2:aaa|5:"},
      {"a+", "", "baaab", "2:aaa"},
      {"a.*b", "", "aXbYb", "1:aXbYb"},
      {"a.*?b", "", "aXbYb", "1:aXb"},
      {"a.+?b", "", "abXb", "1:abXb"},
      {"a.*+b", "", "aXb", ""},
      {"a*+a", "", "aaa", ""},
      {"a++a", "", "aaa", ""},
      {"a++b", "", "aab", "1:aab"},
      {"(?:ab)*+a", "", "ababa", "1:ababa"},
      {"(?:a|ab)*+b", "", "abb", "1:ab|3:b"},
      {"(?:ab)++c", "", "ababc", "1:ababc"},
      {"a?b", "", "xab b", "2:ab|5:b"},
      {"a??b", "", "xab", "2:ab"},
      {"a{2,3}", "", "aaaa", "1:aaa"},
      {"a{2,3}?", "", "aaaa", "1:aa|3:aa"},
      {"a{2}", "", "aaaaa", "1:aa|3:aa"},
      {"a{2,}", "", "aaaaa", "1:aaaaa"},
      {"a{2, 3}", "", "aaaa", "1:aaa"},
      {"a{0}b", "", "ab", "2:b"},
      {"(?:ab){2}", "", "abababx", "1:abab"},
      {"(?:ab){2,}?", "", "ababab", "1:abab"},
      {"(?:a|b){2,3}+b", "", "abab", "1:abab"},
      {"x(?:a|b)*y", "", "xababy", "1:xababy"},
      {"(?:a*)*b", "", "aaab", "1:aaab"},
      {"(?:a?){3}", "", "b", "1:|2:"},
      {"(a|)*b", "", "aab", "1:aab"},
      {"[ab]*?c", "", "abbc", "1:abbc"},
      // Iterations up to the least count are taken even when empty.
      {"(?:b$)|(^[^a]|^){2,}+.", "", "ba", "1:ba"},
      // A possessive loop never ends early because an earlier attempt
      // tried the same inner step.
      {"(?:bb|b(?:a[ab]b){2}(.(?:[ab][ab]?[ab]))+?|[^a]{0,3}[ab])*+[^a]", "", "aaaaab", ""},
      {"<h3 class=(.*?)</a></h3>", "0", "x<h3 class=1</a></h3>y<H3 CLASS=2</A></H3>",
       "2:<h3 class=1</a></h3>|23:<H3 CLASS=2</A></H3>"},
      {"<h3 class=(.*?)</a></h3>", "0", "<h3 class=1\n</a></h3>", ""},
      {"<!-- -->(.*?)<!-- -->閲覧", "0", "a<!-- -->1<!-- -->2<!-- -->閲覧",
       "2:<!-- -->1<!-- -->2<!-- -->閲覧"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

// The first alternative that lets the match succeed wins, not the longest, so a|ab on ab gives a;
// the next alternative is tried before the start moves, so (?:a|ab)(?:c|bcd) finds abcd.
TEST(RegexMatch, AlternationBacktracking) {
  const MatchCase cases[] = {
      {"a|b|c", "", "cba", "1:c|2:b|3:a"},
      {"(?:a|ab|abc)d", "", "abcd", "1:abcd"},
      {"ab|a", "", "ab", "1:ab"},
      {"a|ab", "", "ab", "1:a"},
      {"(?:a|ab)(?:c|bcd)", "", "abcd", "1:abcd"},
      {"x(?:|a)y", "", "xy xay", "1:xy|4:xay"},
      {"(?:a|b)+c|b", "", "abab", "2:b|4:b"},
      {"a(?:b|c|d)*e", "0", "ABDCE", "1:ABDCE"},
  };
  ExpectMatches(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace gleanory::test
