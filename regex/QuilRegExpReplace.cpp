// Replace stage: takes a compiled pattern and an input text and gives the
// input with its matches replaced (by a template or a function), the pieces
// between the matches, and replacement templates expanded against the last
// match. Also converts escape sequences in both directions. Runs on the
// search operations Exec, ExecPos and ExecNext; empty matches are never
// replaced and never split at.

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "regex/QuilRegExpW.h"
#include "regex/RECharUtil.h"
#include "regex/REErrors.h"
#include "regex/RESearchState.h"
#include "regex/UnicodeProp.h"

namespace {

// An escape error names the text up to and including the code unit at
// `at`, followed by " <-- ".
template <typename Exception>
[[noreturn]] void RaiseEscapeError(const TREMessage& message, const std::u16string& text,
                                   std::size_t at) {
  // substr clamps at the end of the text, so at = n - 1 names the whole text.
  const std::u16string_view head = std::u16string_view(text).substr(0, at + 1);
  const std::string what = REFormatMessage(message, REToUtf8(head) + " <-- ");
  // Types derived from EQuilRegExp also carry the message kind and the position; other types carry
  // only the text.
  if constexpr (std::is_base_of_v<EQuilRegExp, Exception>)
    throw Exception(what, message.Kind, static_cast<int>(at));
  else
    throw Exception(what);
}

// Reads the escape "\x.." whose "x" stands at text[i]; returns the index of
// its last code unit and appends the character to out.
std::size_t DecodeHexEscape(const std::u16string& text, std::size_t i, std::u16string& out) {
  const std::size_t n = text.size();
  char32_t value = 0;
  // Braced form, e.g. "\x{41}" with "x" at index 1: digits at 3 and 4, "}" at 5, 0x41 appended and
  // 5 returned. A seventh digit or a missing "}" raises the unmatched-bracket error rather than a
  // digit error.
  if (i + 1 < n && text[i + 1] == '{') {
    int digits = 0;
    for (std::size_t j = i + 2;; ++j) {
      if (j == n) RaiseEscapeError<std::runtime_error>(sUnmatchedCurlyBracket, text, n - 1);
      if (text[j] == '}') {
        if (digits == 0) RaiseEscapeError<EQuilRegExp>(sHexDigitIsRequired, text, j);
        // Six hex digits reach at most 0xFFFFFF, so this check alone rejects values above the
        // Unicode range.
        if (value > 0x10FFFF) RaiseEscapeError<EQuilRegExp>(sCodePointRangeOver, text, j);
        REAppendCodePoint(out, value);
        return j;
      }
      const int digit = REHexDigitValue(text[j]);
      if (digit < 0) RaiseEscapeError<EQuilRegExp>(sHexDigitIsRequired, text, j);
      if (digits == 6) RaiseEscapeError<std::runtime_error>(sUnmatchedCurlyBracket, text, j);
      value = value * 16 + static_cast<char32_t>(digit);
      ++digits;
    }
  }
  // Fixed form: exactly two hex digits, e.g. "\x4A" gives 0x4A and returns i + 2; running out of
  // text raises at the last code unit.
  for (std::size_t j = i + 1; j <= i + 2; ++j) {
    if (j == n) RaiseEscapeError<EQuilRegExpCompile>(sHexDigitIsRequired, text, n - 1);
    const int digit = REHexDigitValue(text[j]);
    if (digit < 0) RaiseEscapeError<EQuilRegExpCompile>(sHexDigitIsRequired, text, j);
    value = value * 16 + static_cast<char32_t>(digit);
  }
  out.push_back(static_cast<char16_t>(value));
  return i + 2;
}

// Reads the escape "\cX" whose "c" stands at text[i], as DecodeHexEscape.
// A backslash as X is written twice; X outside "@".."_" and a..z stands for
// itself.
std::size_t DecodeControlEscape(const std::u16string& text, std::size_t i, std::u16string& out) {
  const std::size_t n = text.size();
  if (i + 1 == n) RaiseEscapeError<EQuilRegExp>(sInvalidEscapeCharacterSyntax, text, i);
  char16_t x = text[++i];
  // A backslash as X must be doubled: "\c\\" yields 0x1C (0x5C ^ 0x40) and consumes both
  // backslashes; a single one raises.
  if (x == '\\') {
    if (i + 1 == n || text[i + 1] != '\\')
      RaiseEscapeError<EQuilRegExp>(sInvalidEscapeCharacterSyntax, text, i);
    ++i;
  }
  // Lower-case letters are folded first, so "\ca" and "\cA" both give 0x01 (0x41 ^ 0x40); "?"
  // (0x3F) lies below the range and stays "?".
  const char16_t upper = x >= 'a' && x <= 'z' ? static_cast<char16_t>(x - 0x20) : x;
  out.push_back(upper >= 0x40 && upper <= 0x5F ? static_cast<char16_t>(upper ^ 0x40) : x);
  return i;
}

// Reads up to three octal digits from text[i] on (the first is known to be
// one), as DecodeHexEscape.
std::size_t DecodeOctalEscape(const std::u16string& text, std::size_t i, std::u16string& out) {
  char16_t value = 0;
  // The first digit is 0 to 3 (DecodeEscape's switch), so three digits give at most 0377 = 255.
  // E.g. "\101" gives 0x41, while "\08" stops at "8" and gives 0.
  const std::size_t end = std::min(text.size(), i + 3);
  for (; i < end && REIsOctalDigit(text[i]); ++i)
    value = static_cast<char16_t>(value * 8 + (text[i] - '0'));
  out.push_back(value);
  // Returns the index of the last digit read; the caller's loop increment moves past it.
  return i - 1;
}

bool IsEncodedCategory(char16_t c) {
  // Vertical tab and U+0085 are control characters but are left unescaped.
  if (c == 0x0B || c == 0x85) return false;
  const TUnicodeProperty category = GetUnicodeCategory(c);
  return category == upCc || category == upCn || category == upCs;
}

// Clears the replace hooks when the function form of Replace ends, however
// it ends.
class TReplaceHookReset {
 public:
  TReplaceHookReset(std::function<void(TQuilRegExp&, std::u16string&)>& onReplace,
                    TQuilRegExpReplaceFunction& func)
      : FOnReplace(onReplace), FFunc(func) {}
  // Runs on normal return and when the search, the template or func throws; a hook the caller set
  // through SetOnReplace before the call was overwritten on entry and is now cleared too.
  ~TReplaceHookReset() {
    FOnReplace = nullptr;
    FFunc = nullptr;
  }
  TReplaceHookReset(const TReplaceHookReset&) = delete;
  TReplaceHookReset& operator=(const TReplaceHookReset&) = delete;

 private:
  std::function<void(TQuilRegExp&, std::u16string&)>& FOnReplace;
  TQuilRegExpReplaceFunction& FFunc;
};

}  // namespace

std::u16string TQuilRegExp::Replace(const std::u16string& input, const std::u16string& replacement,
                                    int count, int offset) {
  // The subject is copied into the object and matched there, while the slices below come from
  // input, which holds the same text.
  SetInputString(input);
  // Escapes are decoded once before the loop, so each match only expands "$" sequences.
  const std::u16string templ = DecodeEscape(replacement);
  std::u16string result;
  std::size_t last = 0;
  int replaced = 0;
  if (ExecPos(offset, 0)) {
    do {
      // Empty matches are skipped and do not count toward count.
      if (FSearch->MatchEnd == FSearch->MatchStart) continue;
      // Counts only non-empty matches: with count 2 the third one ends the loop and the rest of
      // input is kept as it is.
      if (count > 0 && ++replaced > count) break;
      // Positions are taken before the hook runs, since the hook may search
      // again with this object.
      const auto start = static_cast<std::size_t>(FSearch->MatchStart - FSearch->TextTop);
      const auto end = static_cast<std::size_t>(FSearch->MatchEnd - FSearch->TextTop);
      std::u16string text = Substitute(templ);
      if (FOnReplace) FOnReplace(*this, text);
      // Copies the gap since the previous match; on the first match last is 0, so the text before
      // offset is kept.
      result.append(input, last, start - last);
      result += text;
      last = end;
    } while (ExecNext());
  }
  // The tail after the last replaced match, or the whole input when nothing was replaced.
  result.append(input, last);
  return result;
}

std::u16string TQuilRegExp::Replace(const std::u16string& input,
                                    const TQuilRegExpReplaceFunction& func, int count, int offset) {
  const TReplaceHookReset reset(FOnReplace, FReplaceFunc);
  FReplaceFunc = func;
  // The template is empty, so Substitute yields empty text and this hook fills it with func's
  // result for the current match.
  FOnReplace = [](TQuilRegExp& regExp, std::u16string& text) {
    text = regExp.FReplaceFunc(regExp);
  };
  return Replace(input, std::u16string(), count, offset);
}

void TQuilRegExp::Split(const std::u16string& input, std::vector<std::u16string>& strings,
                        int count, int offset) {
  // The input is copied before strings is cleared: it may be one of them.
  SetInputString(input);
  strings.clear();
  if (!ExecPos(offset, 0)) return;
  std::size_t last = 0;
  int pieces = 0;
  do {
    if (FSearch->MatchEnd == FSearch->MatchStart) continue;
    const auto start = static_cast<std::size_t>(FSearch->MatchStart - FSearch->TextTop);
    // The first piece starts at 0, so text before offset belongs to it.
    strings.push_back(FInputString.substr(last, start - last));
    last = static_cast<std::size_t>(FSearch->MatchEnd - FSearch->TextTop);
    // With count 3 the loop stops once two pieces are taken and the rest becomes the third; count
    // 1 or 2 stops after the first piece.
    if (count > 0 && ++pieces >= count - 1) break;
  } while (ExecNext());
  strings.push_back(FInputString.substr(last));
}

std::u16string TQuilRegExp::Substitute(const std::u16string& templ) {
  std::u16string result;
  if (templ.empty() || !FSuccess) return result;
  const auto groupText = [this](int index) { return FGroups.GetItems(index).GetStrings(); };
  const std::size_t n = templ.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = templ[i];
    // A "$" at the very end of the template is kept as it is.
    if (c != '$' || i + 1 == n) {
      result.push_back(c);
      continue;
    }
    const char16_t k = templ[++i];
    if (k >= '0' && k <= '9') {
      // One digit only: "$12" is group 1 followed by "2"; a digit above the group count inserts
      // nothing.
      if (k - '0' <= GetGroupCount()) result += groupText(k - '0');
    } else if (k == '{') {
      // E.g. "a${x}b": "$" at 1, "{" at 2, "}" at 4, name "x"; i becomes 4 and the loop resumes at
      // "b". Without "}" the rest of the template is the name and the loop ends.
      const std::size_t close = templ.find(u'}', i + 1);
      const std::size_t nameEnd = close == std::u16string::npos ? n : close;
      // Only a group of that name that took part is used; otherwise nothing is inserted.
      const int index = FGroups.IndexOfMatchedName(templ.substr(i + 1, nameEnd - i - 1));
      if (index >= 0) result += groupText(index);
      i = close == std::u16string::npos ? n : close;
    } else if (k == '&') {
      result += groupText(0);
    } else if (k == '`') {
      // "$`" and "$'" reach to the ends of the whole text, not of the search window.
      result.append(FSearch->TextTop, FSearch->MatchStart);
    } else if (k == '\'') {
      result.append(FSearch->MatchEnd, FSearch->TextEnd);
    } else if (k == '_') {
      result += FInputString;
    } else if (k == '+') {
      // The highest-numbered group that took part; nothing when none did.
      for (int index = GetGroupCount(); index >= 1; --index) {
        if (FGroups.GetItems(index).GetSuccess()) {
          result += groupText(index);
          break;
        }
      }
    } else {
      result.push_back(k);  // "$$" among them
    }
  }
  return result;
}

std::u16string TQuilRegExp::DecodeEscape(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A backslash at the very end has nothing to escape and stays.
    if (text[i] != '\\' || i + 1 == n) {
      out.push_back(text[i]);
      continue;
    }
    const char16_t c = text[++i];
    // A nonzero result is taken as the escaped character; zero falls through to the switch.
    if (const char16_t simple = RESimpleEscapeChar(c)) {
      out.push_back(simple);
      continue;
    }
    switch (c) {
      // Only 0 to 3 start an octal escape here; characters reaching the default stand for
      // themselves.
      case '0':
      case '1':
      case '2':
      case '3':
        // Each decoder returns the index of the escape's last code unit, which the loop's ++i
        // moves past.
        i = DecodeOctalEscape(text, i, out);
        break;
      case 'c':
        i = DecodeControlEscape(text, i, out);
        break;
      case 'x':
        i = DecodeHexEscape(text, i, out);
        break;
      default:
        out.push_back(c);
        break;
    }
  }
  return out;
}

std::u16string TQuilRegExp::EncodeEscape(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    switch (c) {
      case 0x07:
        out += u"\\a";
        break;
      case 0x09:
        out += u"\\t";
        break;
      case 0x0A:
        out += u"\\n";
        break;
      case 0x0C:
        out += u"\\f";
        break;
      case 0x0D:
        out += u"\\r";
        break;
      case 0x1B:
        out += u"\\e";
        break;
      default:
        if (IsEncodedCategory(c)) {
          char hex[16];
          // Lower-case hex without padding: 0x01 becomes "\x{1}", which DecodeEscape's braced form
          // reads back.
          const int length = std::snprintf(hex, sizeof hex, "\\x{%x}", static_cast<unsigned>(c));
          out.append(hex, hex + length);
        } else {
          out.push_back(c);
        }
        break;
    }
  }
  return out;
}

std::u16string TQuilRegExp::EscapeRegExChars(const std::u16string& text) {
  static constexpr std::u16string_view kMetaChars = u"$()*+.?[\\]^{|}";
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    // NUL becomes the two characters "\0" rather than a raw zero.
    if (c == 0) {
      out += u"\\0";
      continue;
    }
    // Only these characters get a backslash; everything else, "-" included, is copied as it is.
    if (kMetaChars.find(c) != std::u16string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::u16string TQuilRegExp::RegReplace(const std::u16string& pattern, const std::u16string& input,
                                       const std::u16string& replacement, TREOptions options) {
  // A fresh object per call, so no hooks or earlier state apply; count 0 and offset 1 replace
  // every non-empty match in the whole input.
  TQuilRegExp regExp;
  regExp.SetOptionSet(options);
  regExp.SetExpression(pattern);
  return regExp.Replace(input, replacement, 0, 1);
}

std::u16string TQuilRegExp::RegReplace(const std::u16string& pattern, const std::u16string& input,
                                       const TQuilRegExpReplaceFunction& func, TREOptions options) {
  TQuilRegExp regExp;
  regExp.SetOptionSet(options);
  regExp.SetExpression(pattern);
  return regExp.Replace(input, func, 0, 1);
}

void TQuilRegExp::RegSplit(const std::u16string& pattern, const std::u16string& input,
                           std::vector<std::u16string>& strings, TREOptions options) {
  TQuilRegExp regExp;
  regExp.SetOptionSet(options);
  regExp.SetExpression(pattern);
  regExp.Split(input, strings, 0, 1);
}

std::u16string RegReplace(const std::u16string& pattern, const std::u16string& input,
                          const std::u16string& replacement, TREOptions options) {
  return TQuilRegExp::RegReplace(pattern, input, replacement, options);
}

std::u16string RegReplace(const std::u16string& pattern, const std::u16string& input,
                          const TQuilRegExpReplaceFunction& func, TREOptions options) {
  return TQuilRegExp::RegReplace(pattern, input, func, options);
}

void RegSplit(const std::u16string& pattern, const std::u16string& input,
              std::vector<std::u16string>& strings, TREOptions options) {
  TQuilRegExp::RegSplit(pattern, input, strings, options);
}

std::u16string DecodeEscape(const std::u16string& text) {
  return TQuilRegExp::DecodeEscape(text);
}

std::u16string EncodeEscape(const std::u16string& text) {
  return TQuilRegExp::EncodeEscape(text);
}
