// Replace, Split and Substitute over searches (empty matches, count and
// offset, every "$" sequence), the replace hooks, and the escape
// conversions in both directions with their errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegexTestSupport.h"
#include "regex/QuilRegExpW.h"
#include "regex/REErrors.h"

namespace gleanory::test {
namespace {

// Joins the pieces as "[a|b]", converting each to UTF-8. An empty vector gives "[]", and an empty
// piece leaves nothing between two bars, so {"a","","c"} gives "[a||c]".
std::string Joined(const std::vector<std::u16string>& strings) {
  std::string result = "[";
  for (std::size_t i = 0; i < strings.size(); ++i) result += (i ? "|" : "") + U8(strings[i]);
  return result + "]";
}

// In these rows count 0 replaces every match and count n replaces the first n, with a count above
// the number of matches (5 on "aaa") replacing them all. Offset is the 1-based start of the
// search: offset 2 leaves the first "a" alone, while 0 or anything past the end leaves the subject
// unchanged.
TEST(RegexReplace, ReplaceRows) {
  struct Case {
    const char* pattern;
    const char* subject;
    const char* replacement;
    int count;
    int offset;
    const char* expected;
  };
  // Empty matches insert nothing ("x*" on "abc"). "$10" with one group is $1 followed by "0". An
  // unset group or a missing $+ gives "". "$$" gives "$", "$z" gives "z", and a lone trailing "$"
  // stays. Backslash escapes are decoded first, so "\$0" still inserts the match "b".
  const Case cases[] = {
      {"a*", "aaa", "x", 0, 1, "x"},  // the empty match at the end stays
      {"a*", "baaac", "x", 0, 1, "bxc"},
      {"x*", "abc", "-", 0, 1, "abc"},
      {"a", "aaa", "x", 1, 1, "xaa"},
      {"a", "aaa", "x", 2, 1, "xxa"},
      {"a", "aaa", "x", 5, 1, "xxx"},
      {"a", "aaa", "x", 0, 2, "axx"},
      {"a", "aaa", "x", 1, 2, "axa"},
      {"a", "aaa", "x", 0, 4, "aaa"},
      {"a", "aaa", "x", 0, 9, "aaa"},
      {"a", "aaa", "x", 0, 0, "aaa"},
      {"z", "aaa", "x", 0, 1, "aaa"},
      {"\\d+", "a12b3", "<$0>", 0, 1, "a<12>b<3>"},
      {"(\\d)(\\d)?", "a12b3", "[$2$1]", 0, 1, "a[21]b[3]"},
      {"(a)", "a", "$10", 0, 1, "a0"},
      {"(a)", "a", "[$9]", 0, 1, "[]"},
      {"b", "abc", "[$`|$'|$_|$&]", 0, 1, "a[a|c|abc|b]c"},
      {"(a)(b)?", "a ab", "[$+]", 0, 1, "[a] [b]"},
      {"a", "a", "[$+]", 0, 1, "[]"},
      {"a", "a", "$$1 $z $", 0, 1, "$1 z $"},
      {"a", "a", "[${nosuch}][${nosuch]", 0, 1, "[]["},  // the name runs to the end
      {"b", "abc", "\\t\\x{3042}\\$0", 0, 1, "a\tあbc"},
      {"あ+", "xああy", "<$&>", 0, 1, "x<ああ>y"},
      {"", "", "x", 0, 1, ""},
      {"[^a]|[^b]", "xab", "<$0>", 0, 1, "<x><a><b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject + " by " + c.replacement);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    // Each row uses a fresh object, so no search state carries from one row to the next.
    EXPECT_EQ(U8(regExp.Replace(U16(c.subject), U16(c.replacement), c.count, c.offset)),
              c.expected);
  }
}

TEST(RegexReplace, SplitRows) {
  struct Case {
    const char* pattern;
    const char* subject;
    int count;
    int offset;
    const char* expected;
  };
  // A separator at either end gives an empty piece there, but a subject with no match at all gives
  // an empty list, not a one-item list. "x*", which matches only empty strings, returns the whole
  // subject as one piece. Text before the offset stays in the first piece, and an offset past the
  // end gives "[]".
  const Case cases[] = {
      {",", "a,b,,c", 0, 1, "[a|b||c]"}, {",", ",a,", 0, 1, "[|a|]"},
      {",", "abc", 0, 1, "[]"},          {",", "", 0, 1, "[]"},
      {"x*", "abc", 0, 1, "[abc]"},      {"\\s*", "a b  c", 0, 1, "[a|b|c]"},
      {",", "a,b,c", 1, 1, "[a|b,c]"},   {",", "a,b,c", 2, 1, "[a|b,c]"},
      {",", "a,b,c", 3, 1, "[a|b|c]"},   {",", "a,b,c", 0, 3, "[a,b|c]"},
      {",", "a,b,c", 0, 6, "[]"},        {"、", "いち、に", 0, 1, "[いち|に]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
    TQuilRegExp regExp;
    regExp.SetExpression(U16(c.pattern));
    // The stale entry must not survive: Split replaces the vector's contents.
    std::vector<std::u16string> strings{u"stale"};
    regExp.Split(U16(c.subject), strings, c.count, c.offset);
    EXPECT_EQ(Joined(strings), c.expected);
  }
}

TEST(RegexReplace, SplitOfOneOfItsOwnStrings) {
  TQuilRegExp regExp;
  regExp.SetExpression(u",");
  std::vector<std::u16string> strings{u"a,b"};
  // The subject is an element of the output vector. The expected "[a|b]" shows that the subject is
  // read before the vector is emptied.
  regExp.Split(strings[0], strings);
  EXPECT_EQ(Joined(strings), "[a|b]");
}

TEST(RegexReplace, SubstituteAgainstTheLastSearch) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"(\\d+)-(\\d+)");
  ASSERT_TRUE(regExp.Exec(u"tel 03-1234 end"));
  // Substitute expands the template against the last Exec: "$2/$1" swaps the groups, "$`" is "tel
  // ", "$'" is " end", and "$+" is the last group, "1234".
  EXPECT_EQ(regExp.Substitute(u"$2/$1 [$`] [$'] $+"), u"1234/03 [tel ] [ end] 1234");
  EXPECT_EQ(regExp.Substitute(u""), u"");
  // Once ExecNext fails there is no current match, so even the literal " text" is dropped and the
  // result is empty.
  EXPECT_FALSE(regExp.ExecNext());
  EXPECT_EQ(regExp.Substitute(u"$0 text"), u"");
}

TEST(RegexReplace, SubstituteByGroupName) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"(?<year>\\d{4})/(?<month>\\d\\d)");
  ASSERT_TRUE(regExp.Exec(u"2024/05"));
  // An unknown name gives "". An unclosed "${year" reads its name to the end of the template and
  // still inserts "2024".
  EXPECT_EQ(regExp.Substitute(u"${month}.${year} ${nosuch}[${year"), u"05.2024 [2024");
  // Of a duplicate name, the group that took part.
  regExp.SetExpression(u"(?<n>a)x|(?<n>b)y");
  // Two groups share the name n. "ax" sets the first and "by" the second, and ${n} yields
  // whichever one took part.
  EXPECT_EQ(regExp.Replace(u"ax by", u"<${n}>"), u"<a> <b>");
  // A name that did not take part gives nothing.
  regExp.SetExpression(u"(?<a>1)|(?<b>2)");
  // Each match sets only one of the two names, so "1" gives "[1]" and "2" gives "[2]".
  EXPECT_EQ(regExp.Replace(u"12", u"[${a}${b}]"), u"[1][2]");
}

TEST(RegexReplace, ReplaceHookChangesEachReplacement) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"\\d+");
  std::vector<std::u16string> seen;
  // The hook runs once per match after the template is expanded. It can rewrite the text, and
  // sender's group 0 is the current match.
  regExp.SetOnReplace([&seen](TQuilRegExp& sender, std::u16string& text) {
    seen.push_back(sender.Groups().GetItems(0).GetStrings());
    text = u"(" + text + u")";
  });
  // "#$0" expands to "#1", and the hook wraps it as "(#1)".
  EXPECT_EQ(regExp.Replace(u"a1b22", u"#$0"), u"a(#1)b(#22)");
  EXPECT_EQ(Joined(seen), "[1|22]");
  // The hook stays for the next Replace.
  EXPECT_EQ(regExp.Replace(u"7", u"x"), u"(x)");
}

TEST(RegexReplace, FunctionFormComputesEachReplacementAndClearsTheHooks) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"\\d+");
  int hookCalls = 0;
  regExp.SetOnReplace([&hookCalls](TQuilRegExp&, std::u16string&) { ++hookCalls; });
  int n = 0;
  // The replacement is '#' repeated once per code unit of the match, followed by a running digit,
  // so the second match "22" becomes "##2".
  const TQuilRegExpReplaceFunction number = [&n](TQuilRegExp& sender) {
    return std::u16string(sender.Groups().GetItems(0).GetLength(), u'#') + u"" +
           static_cast<char16_t>(u'0' + ++n);
  };
  // Count 2 from offset 1 replaces only "1" and "22", leaving "c333" as it was.
  EXPECT_EQ(regExp.Replace(u"a1b22c333", number, 2, 1), u"a#1b##2c333");
  // The OnReplace hook set earlier is not called while a replacement function is in use.
  EXPECT_EQ(hookCalls, 0);
  // Neither the function nor the hook set before it is left behind.
  EXPECT_EQ(regExp.Replace(u"a1", u"x"), u"ax");
  EXPECT_EQ(hookCalls, 0);
}

TEST(RegexReplace, FunctionFormClearsTheHooksWhenTheFunctionThrows) {
  TQuilRegExp regExp;
  regExp.SetExpression(u"b");
  const TQuilRegExpReplaceFunction fails = [](TQuilRegExp&) -> std::u16string {
    throw std::logic_error("stop");
  };
  // The function's exception passes out of Replace unchanged, and the object still does a plain
  // Replace correctly afterwards.
  EXPECT_THROW(regExp.Replace(u"abc", fails), std::logic_error);
  EXPECT_EQ(regExp.Replace(u"abc", u"x"), u"axc");
}

TEST(RegexReplace, ClassAndFreeFunctions) {
  const TREOptions ignoreCase{roIgnoreCase};
  // With roIgnoreCase the class form replaces both "a" and "A". The free form with no options
  // replaces only "A".
  EXPECT_EQ(TQuilRegExp::RegReplace(u"A", u"aAb", u"x", ignoreCase), u"xxb");
  EXPECT_EQ(RegReplace(u"A", u"aAb", u"x", TREOptions{}), u"axb");
  EXPECT_EQ(RegReplace(
                u"\\w", u"ab",
                [](TQuilRegExp& sender) { return sender.Groups().GetItems(0).GetStrings() + u"."; },
                TREOptions{}),
            u"a.b.");
  std::vector<std::u16string> strings;
  TQuilRegExp::RegSplit(u"\\s+", u"a  b\tc", strings, TREOptions{});
  EXPECT_EQ(Joined(strings), "[a|b|c]");
  // The vector still holds the previous call's three pieces, and the result shows they were
  // replaced rather than extended.
  RegSplit(u"X", u"axbXc", strings, ignoreCase);
  EXPECT_EQ(Joined(strings), "[a|b|c]");
  EXPECT_EQ(DecodeEscape(u"\\x41"), u"A");
  EXPECT_EQ(EncodeEscape(u"\t"), u"\\t");
  // A pattern that will not compile throws from the free Replace and Split before any searching.
  EXPECT_THROW(RegReplace(u"(a", u"a", u"x", TREOptions{}), EQuilRegExpCompile);
  EXPECT_THROW(RegSplit(u"[a", u"a", strings, TREOptions{}), EQuilRegExpCompile);
}

TEST(RegexReplace, DecodeEscapeRows) {
  struct Case {
    const char* text;
    std::u16string expected;
  };
  // Octal takes at most three digits, so "\1012" is "A" then "2". A single "\4" or "\9" is the
  // digit itself. "\c" maps letters of either case to 1 to 26, with "@", "[" and "\\" giving 0,
  // 0x1B and 0x1C. "\x{...}" beyond the BMP gives a surrogate pair. Any other escaped character
  // loses its backslash, and a final lone backslash stays.
  const Case cases[] = {
      {"\\a\\e\\f\\n\\r\\t", u"\a\x1B\f\n\r\t"},
      {"\\101\\060\\60", u"A060"},
      {"\\1012", u"A2"},  // three digits at most
      {"\\08", std::u16string(1, 0) + u"8"},
      {"\\377", u"\u00FF"},
      {"\\4\\9", u"49"},
      {"\\cA\\cz\\c[", u"\x01\x1A\x1B"},
      {"\\c@", std::u16string(1, 0)},
      {"\\c\\\\", u"\x1C"},
      {"\\c1\\cあ", u"1あ"},  // outside the control range: the character itself
      {"\\x41\\x7e", u"A~"},
      {"\\x{3042}\\x{0}", u"あ" + std::u16string(1, 0)},
      {"\\x{1F600}", u"\U0001F600"},
      {"\\q\\\\\\$", u"q\\$"},
      {"a\\", u"a\\"},
      {"plain", u"plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TQuilRegExp::DecodeEscape(U16(c.text)), c.expected);
  }
}

TEST(RegexReplace, DecodeEscapeErrors) {
  enum class Kind { Base, Plain, Compile };
  struct Case {
    const char* text;
    Kind kind;
    // A reference to one of the named message constants; its Kind field is compared with the
    // thrown error.
    const TREMessage& message;
    // 0-based, so in "a\x{4G}" position 5 is the "G".
    int position;  // the last code unit of the text the message names
  };
  const Case cases[] = {
      {"a\\x{4G}", Kind::Plain, sHexDigitIsRequired, 5},
      {"\\x{}", Kind::Plain, sHexDigitIsRequired, 3},
      {"\\x{110000}", Kind::Plain, sCodePointRangeOver, 9},
      {"\\x{41", Kind::Base, sUnmatchedCurlyBracket, 4},
      {"\\x{1234567}", Kind::Base, sUnmatchedCurlyBracket, 9},
      {"\\x4G", Kind::Compile, sHexDigitIsRequired, 3},
      {"\\x4", Kind::Compile, sHexDigitIsRequired, 2},
      {"\\c\\a", Kind::Plain, sInvalidEscapeCharacterSyntax, 2},
      {"\\c\\", Kind::Plain, sInvalidEscapeCharacterSyntax, 2},
      {"x\\c", Kind::Plain, sInvalidEscapeCharacterSyntax, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      TQuilRegExp::DecodeEscape(U16(c.text));
      ADD_FAILURE() << "no exception";
    } catch (const EQuilRegExpCompile& e) {
      EXPECT_EQ(c.kind, Kind::Compile);
      EXPECT_EQ(e.Kind(), c.message.Kind);
      EXPECT_EQ(e.Position(), c.position);
    } catch (const EQuilRegExp& e) {
      EXPECT_EQ(c.kind, Kind::Plain);
      EXPECT_EQ(e.Kind(), c.message.Kind);
      EXPECT_EQ(e.Position(), c.position);
    } catch (const std::runtime_error& e) {
      // Not an engine error: no kind to compare, only the text.
      EXPECT_EQ(c.kind, Kind::Base);
      // For a plain runtime_error the text is checked: the input up to and including the position,
      // so all of "\x{41" for position 4, followed by " <-- ".
      const std::u16string head = U16(c.text).substr(0, c.position + 1);
      EXPECT_EQ(e.what(), REFormatMessage(c.message, U8(head) + " <-- "));
    }
  }
}

TEST(RegexReplace, EncodeEscapeRows) {
  struct Case {
    std::u16string text;
    const char* expected;
  };
  // C0 controls use a short name where one exists, otherwise lowercase "\x{hex}", as do DEL, NUL,
  // the unassigned U+0378 and a lone surrogate. U+000B, U+0085, the backslash, "$" and non-ASCII
  // letters pass through unchanged.
  const Case cases[] = {
      {u"\a\t\n\f\r\x1B", "\\a\\t\\n\\f\\r\\e"},
      {u"a\x01"
       u"b\x7F",
       "a\\x{1}b\\x{7f}"},
      {std::u16string(1, 0), "\\x{0}"},
      {u"\x0B\x85", "\x0B\u0085"},
      {u"\u0378", "\\x{378}"},  // unassigned
      {std::u16string(1, 0xD800), "\\x{d800}"},
      {u"あ\\$ ", "あ\\$ "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(U8(TQuilRegExp::EncodeEscape(c.text)), c.expected);
  }
  const std::u16string controls = u"x\a\x01\x1B\x7F\u0378" + std::u16string(1, 0) + u"y";
  // Decoding the encoded text restores every control listed, including NUL and the unassigned code
  // point.
  EXPECT_EQ(TQuilRegExp::DecodeEscape(TQuilRegExp::EncodeEscape(controls)), controls);
}

TEST(RegexReplace, EscapeRegExChars) {
  EXPECT_EQ(TQuilRegExp::EscapeRegExChars(u"a.b*c"), u"a\\.b\\*c");
  EXPECT_EQ(TQuilRegExp::EscapeRegExChars(u"$()*+.?[\\]^{|}"),
            u"\\$\\(\\)\\*\\+\\.\\?\\[\\\\\\]\\^\\{\\|\\}");
  // NUL becomes "\0", while "-", "#" and "あ" are left as they are.
  EXPECT_EQ(TQuilRegExp::EscapeRegExChars(u"a" + std::u16string(1, 0) + u"-#あ"), u"a\\0-#あ");
  // The escaped text matches itself, and only itself, literally.
  const std::u16string text = u"(1+2)*[3]? {x|y} ^$ \\d.あ";
  TQuilRegExp regExp;
  regExp.SetExpression(TQuilRegExp::EscapeRegExChars(text));
  ASSERT_TRUE(regExp.Exec(u"say " + text + u"!"));
  // The match is the whole text, starting after "say ".
  EXPECT_EQ(regExp.Groups().GetItems(0).GetStrings(), text);
  // The altered subject fails, so no escaped character still acted as an operator.
  EXPECT_FALSE(regExp.Exec(u"(12)*[3]? {x|y} ^$ d.あ"));
}

}  // namespace
}  // namespace gleanory::test
