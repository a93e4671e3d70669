#include "RegexTestSupport.h"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

namespace gleanory::test {

std::u16string U16(std::string_view utf8) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return std::u16string(text.getBuffer(), text.getBuffer() + text.length());
}

std::string U8(const std::u16string& utf16) {
  std::string out;
  icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(out);
  return out;
}

std::string AllMatches(std::string_view pattern, std::string_view subject,
                       std::string_view options) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16(pattern));
  for (char index : options) {
    if (index == 'L') {
      regExp.SetDefineCharClassLegacy(true);
    } else {
      regExp.SetOptions(index - '0', true);
    }
  }
  std::string result;
  for (bool found = regExp.Exec(U16(subject)); found; found = regExp.ExecNext()) {
    TGroup& whole = regExp.Groups().GetItems(0);
    if (!result.empty()) result += "|";
    result += std::to_string(whole.GetIndex()) + ":" + U8(whole.GetStrings());
  }
  return result;
}

void ExpectMatches(const MatchCase* begin, const MatchCase* end) {
  for (const MatchCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->pattern) + " / " + c->options + " on " + c->subject);
    EXPECT_EQ(AllMatches(c->pattern, c->subject, c->options), c->matches);
  }
}

std::string CompileError(std::string_view pattern) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16(pattern));
  try {
    regExp.Compile();
  } catch (const EQuilRegExpCompile& error) {
    return error.what();
  }
  return "";
}

}  // namespace gleanory::test
