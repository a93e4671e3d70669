/*
 * Produces the listings and checks the pattern tests compare. AllMatches runs this engine's Exec
 * then ExecNext loop, and Pcre2AllMatches builds the same "index:text|..." listing from PCRE2's
 * 16-bit library as a reference. ExpectMatches compares each table row with AllMatches.
 * CompileError and CompileFailureOf compile a pattern and turn a thrown EQuilRegExpCompile into
 * its message, or into its kind and position, which ExpectCompileErrors compares row by row.
 */
#include "RegexTestSupport.h"

// The width must be defined before pcre2.h is included, so that the plain pcre2_* names select the
// 16-bit functions that take the char16_t texts built here.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <gtest/gtest.h>

namespace gleanory::test {

std::string AllMatches(std::string_view pattern, std::string_view subject,
                       std::string_view options) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16(pattern));
  regExp.SetOptionSet(OptionSet(options));
  std::string result;
  for (bool found = regExp.Exec(U16(subject)); found; found = regExp.ExecNext()) {
    TGroup& whole = regExp.Groups().GetItems(0);
    // The separator goes only between entries, so a search that finds nothing lists as "".
    if (!result.empty()) result += "|";
    result += std::to_string(whole.GetIndex()) + ":" + U8(whole.GetStrings());
  }
  return result;
}

std::string Pcre2AllMatches(std::string_view pattern, std::string_view subject,
                            std::string_view options) {
  // UTF makes PCRE2 read the units as UTF-16, and UCP gives "\w", "\d", "\s" and "\b" their
  // Unicode meanings; both are always set.
  uint32_t flags = PCRE2_UTF | PCRE2_UCP;
  for (char index : options) {
    switch (index) {
      case '0':
        flags |= PCRE2_CASELESS;
        break;
      case '1':
        flags |= PCRE2_MULTILINE;
        break;
      case '3':
        flags |= PCRE2_DOTALL;
        break;
      default:
        // An option with no PCRE2 flag, such as "L", fails the test but the listing is still built
        // without it.
        ADD_FAILURE() << "no PCRE2 flag for option " << index;
    }
  }
  const std::u16string expression = U16(pattern);
  const std::u16string text = U16(subject);
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()),
                                   expression.size(), flags, &error, &offset, nullptr);
  // A pattern PCRE2 rejects yields this fixed text instead of a listing, so the comparison fails.
  if (code == nullptr) return "compile error";
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  std::string result;
  // The bound includes text.size(), so an empty match at the very end of the text can still be
  // found.
  for (PCRE2_SIZE start = 0; start <= text.size();) {
    if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, data,
                    nullptr) < 0)
      break;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    if (!result.empty()) result += "|";
    // The ovector offsets are 0-based, and adding 1 gives the 1-based index that GetIndex reports;
    // a match at offset 2 lists as "3:".
    result +=
        std::to_string(ovector[0] + 1) + ":" + U8(text.substr(ovector[0], ovector[1] - ovector[0]));
    // After an empty match the next search starts one unit later, or the loop would find the same
    // match forever; for example, "" on "ab" lists "1:|2:|3:".
    start = ovector[1] == ovector[0] ? ovector[1] + 1 : ovector[1];
  }
  pcre2_match_data_free(data);
  pcre2_code_free(code);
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
  // Returns "" when Compile throws nothing.
  return "";
}

void PrintTo(const CompileFailure& failure, std::ostream* out) {
  *out << "kind " << static_cast<int>(failure.Kind) << " at " << failure.Position;
}

CompileFailure CompileFailureOf(std::string_view pattern) {
  TQuilRegExp regExp;
  regExp.SetExpression(U16(pattern));
  try {
    regExp.Compile();
  } catch (const EQuilRegExpCompile& error) {
    return {error.Kind(), error.Position()};
  }
  // When the pattern compiles, this gives the default {None, -1}.
  return {};
}

void ExpectCompileErrors(const ErrorCase* begin, const ErrorCase* end) {
  for (const ErrorCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->pattern);
    // The extra parentheses keep the comma in the braced value from splitting the macro's
    // arguments.
    EXPECT_EQ(CompileFailureOf(c->pattern), (CompileFailure{c->kind, c->position}));
  }
}

}  // namespace gleanory::test
