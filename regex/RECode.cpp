#include "regex/RECode.h"

#include "regex/RECharClass.h"
#include "regex/RECharUtil.h"
#include "regex/REMatchEngine.h"

bool TRECode::IsEqual(const char16_t*, int&) const {
  return false;
}

const char16_t* TRECode::PreviousMatchEnd() const {
  return FRegExp->FMatchEndP != nullptr ? FRegExp->FMatchEndP : FRegExp->FSearchTopP;
}

int TRECode::CalledGroup() const {
  return FRegExp->FMatchEngine->CalledGroup();
}

bool TRECode::IsInclude(const TRECode*) const {
  return false;
}

int TRECode::CompareCode(const TRECode*) const {
  return 0;
}

bool TRECode::ExecRepeat(const char16_t*& p, bool isStar) const {
  const char16_t* q = p;
  int count = 0;
  int length = 0;
  while (IsEqual(q, length)) {
    ++count;
    if (length == 0) break;  // a zero-width item repeats in place
    q += length;
  }
  p = q;
  return isStar || count > 0;
}

bool TRECode::ExecRepeat(const char16_t*& p, int min, int max) const {
  const char16_t* q = p;
  int count = 0;
  int length = 0;
  while (count < max && IsEqual(q, length)) {
    ++count;
    if (length == 0) {
      count = max;  // matching once in place, it matches any number of times
      break;
    }
    q += length;
  }
  if (count < min) return false;
  p = q;
  return true;
}

const char16_t* TRECode::StepBack(const char16_t* runStart, const char16_t* p) const {
  const char16_t* q = p - 1;
  if (q > runStart && REIsLowSurrogate(*q) && REIsHighSurrogate(q[-1])) --q;
  return q;
}

namespace {

int CountCodePoints(const std::u16string& text) {
  int count = 0;
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    int units = 0;
    REReadCodePoint(p, end, units);
    p += units;
    ++count;
  }
  return count;
}

std::u16string CodePointText(char32_t c) {
  std::u16string text;
  REAppendCodePoint(text, c);
  return text;
}

}  // namespace

TRELiteralCode::TRELiteralCode(TQuilRegExp* owner, const std::u16string& text, TREOptions options)
    : TRECode(owner),
      FText(REFoldText(text, REGetCompareOptions(options))),
      FCompareOptions(REGetCompareOptions(options)),
      FCharLength(CountCodePoints(FText)) {}

bool TRELiteralCode::IsEqual(const char16_t* p, int& length) const {
  return REMatchText(p, SearchEnd(), FText, FCompareOptions, length);
}

const char16_t* TRELiteralCode::StepBack(const char16_t* runStart, const char16_t* p) const {
  // Case and kana folding keep the length, so every repetition took as many
  // code units as the stored text has.
  if (!(FCompareOptions & coIgnoreWidth)) return p - FText.size();
  const char16_t* previous = runStart;
  for (const char16_t* q = runStart; q < p;) {
    int length = 0;
    if (!IsEqual(q, length) || length == 0) break;
    previous = q;
    q += length;
  }
  return previous;
}

TRECharCode::TRECharCode(TQuilRegExp* owner, char32_t c, TREOptions options)
    : TRELiteralCode(owner, CodePointText(c), options) {}

bool TRECharCode::ExecRepeat(const char16_t*& p, bool isStar) const {
  if (CompareOptions() != 0 || Text().size() != 1) return TRECode::ExecRepeat(p, isStar);
  const char16_t c = Text().front();
  const char16_t* const end = SearchEnd();
  const char16_t* q = p;
  while (q < end && *q == c) ++q;
  const bool taken = q > p;
  p = q;
  return isStar || taken;
}

TREAnyCharCode::TREAnyCharCode(TQuilRegExp* owner, TREOptions options)
    : TRECode(owner), FSingleLine(options.Contains(roSingleLine)) {}

bool TREAnyCharCode::IsEqual(const char16_t* p, int& length) const {
  if (p >= SearchEnd() || (!FSingleLine && IsLineBreak(*p))) return false;
  length = 1;
  return true;
}

bool TREAnyCharCode::ExecRepeat(const char16_t*& p, bool isStar) const {
  const char16_t* const end = SearchEnd();
  const char16_t* q = p;
  if (FSingleLine) {
    q = end > p ? end : p;
  } else {
    while (q < end && !IsLineBreak(*q)) ++q;
  }
  const bool taken = q > p;
  p = q;
  return isStar || taken;
}

const char16_t* TREAnyCharCode::StepBack(const char16_t*, const char16_t* p) const {
  return p - 1;
}

bool TREZeroWidthCode::IsEqual(const char16_t* p, int& length) const {
  if (!IsAt(p)) return false;
  length = 0;
  return true;
}

TRELineHeadCode::TRELineHeadCode(TQuilRegExp* owner, TREOptions options)
    : TREZeroWidthCode(owner), FMultiLine(options.Contains(roMultiLine)) {}

bool TRELineHeadCode::IsAt(const char16_t* p) const {
  if (p == SearchTop()) return true;
  if (!FMultiLine || p >= SearchEnd()) return false;
  return IsLineBreak(p[-1]);
}

TRELineTailCode::TRELineTailCode(TQuilRegExp* owner, TREOptions options)
    : TREZeroWidthCode(owner), FMultiLine(options.Contains(roMultiLine)) {}

bool TRELineTailCode::IsAt(const char16_t* p) const {
  const char16_t* const end = SearchEnd();
  if (p == end) return true;
  if (p > end || !IsLineBreak(*p)) return false;
  return FMultiLine || p + 1 == end;
}

bool TRETextTailCode::IsAt(const char16_t* p) const {
  const char16_t* const end = SearchEnd();
  while (p < end && IsLineBreak(*p)) ++p;
  return p == end;
}

TREBoundaryCode::TREBoundaryCode(TQuilRegExp* owner, bool negative, TREOptions options)
    : TREZeroWidthCode(owner),
      FNegative(negative),
      FLegacy(options.Contains(roDefinedCharClassLegacy)) {}

bool TREBoundaryCode::IsAt(const char16_t* p) const {
  const bool before = p > SearchTop() && REIsWordChar(p[-1], FLegacy);
  const bool after = p < SearchEnd() && REIsWordChar(*p, FLegacy);
  return (before != after) != FNegative;
}
