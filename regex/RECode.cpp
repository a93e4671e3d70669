// The core items at match time: characters and literal runs (compared
// code unit by code unit, or folded code point by code point), ".", the
// line and text anchors and the word boundary. Takes the search state and
// a position, gives whether the item matches there and what it takes;
// repetitions of an item are taken in one step.

#include "regex/RECode.h"

#include "regex/RECharUtil.h"

// The base item matches nothing, so the base ExecRepeat takes no repetitions of it unless a
// derived item overrides IsEqual.
bool TRECode::IsEqual(const TRESearchState&, const char16_t*, int&) const {
  return false;
}

bool TRECode::IsInclude(const TRECode*) const {
  return false;
}

int TRECode::CompareCode(const TRECode*) const {
  return 0;
}

// Greedy: repeats IsEqual from p and moves p past every repetition taken. With none taken, p stays
// put and only a star succeeds.
bool TRECode::ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const {
  const char16_t* q = p;
  int count = 0;
  int length = 0;
  while (IsEqual(s, q, length)) {
    ++count;
    if (length == 0) break;  // a zero-width item repeats in place
    q += length;
  }
  p = q;
  return isStar || count > 0;
}

// q is written back to p only after the min check, so a failure leaves p where it was. Example:
// item "a", min 2, max 3 on "aab" gives count 2, p past "aa", and true.
bool TRECode::ExecRepeat(const TRESearchState& s, const char16_t*& p, int min, int max) const {
  const char16_t* q = p;
  int count = 0;
  int length = 0;
  while (count < max && IsEqual(s, q, length)) {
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

// Goes back one code unit, or two when that unit is the low half of a surrogate pair. The q >
// runStart test keeps q[-1] inside the run.
const char16_t* TRECode::StepBack(const char16_t* runStart, const char16_t* p) const {
  const char16_t* q = p - 1;
  if (q > runStart && REIsLowSurrogate(*q) && REIsHighSurrogate(q[-1])) --q;
  return q;
}

namespace {

// A surrogate pair counts once, so "a" followed by a pair gives 2.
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

// The text is folded once here, so matching folds only the subject. FCharLength counts the folded
// text, where a half-width kana and its voiced mark become one code point.
TRELiteralCode::TRELiteralCode(const std::u16string& text, TREOptions options)
    : TRECode(),
      FText(REFoldText(text, REGetCompareOptions(options))),
      FCompareOptions(REGetCompareOptions(options)),
      FCharLength(CountCodePoints(FText)) {}

bool TRELiteralCode::IsEqual(const TRESearchState& s, const char16_t* p, int& length) const {
  return REMatchText(p, s.SearchEnd, FText, FCompareOptions, length);
}

const char16_t* TRELiteralCode::StepBack(const char16_t* runStart, const char16_t* p) const {
  // Case and kana folding keep the length, so every repetition took as many
  // code units as the stored text has.
  if (!(FCompareOptions & coIgnoreWidth)) return p - FText.size();
  // Walks the run again from its start and keeps the start of the last repetition, which is the
  // end of the one before it. A failed or empty match stops the walk.
  const char16_t* previous = runStart;
  for (const char16_t* q = runStart; q < p;) {
    int length = 0;
    if (!REMatchText(q, p, FText, FCompareOptions, length) || length == 0) break;
    previous = q;
    q += length;
  }
  return previous;
}

TRECharCode::TRECharCode(char32_t c, TREOptions options)
    : TRELiteralCode(CodePointText(c), options) {}

bool TRECharCode::ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const {
  // The direct scan needs an unfolded text of one code unit. Anything else goes through the
  // per-repetition loop of the base class.
  if (CompareOptions() != 0 || Text().size() != 1) return TRECode::ExecRepeat(s, p, isStar);
  const char16_t c = Text().front();
  const char16_t* const end = s.SearchEnd;
  const char16_t* q = p;
  while (q < end && *q == c) ++q;
  const bool taken = q > p;
  p = q;
  return isStar || taken;
}

TREAnyCharCode::TREAnyCharCode(TREOptions options)
    : TRECode(), FSingleLine(options.Contains(roSingleLine)) {}

bool TREAnyCharCode::IsEqual(const TRESearchState& s, const char16_t* p, int& length) const {
  if (p >= s.SearchEnd || (!FSingleLine && IsLineBreak(*p))) return false;
  length = 1;
  return true;
}

bool TREAnyCharCode::ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const {
  const char16_t* const end = s.SearchEnd;
  const char16_t* q = p;
  if (FSingleLine) {
    // In single-line mode the rest of the range is taken at once. The end > p test keeps p from
    // moving back.
    q = end > p ? end : p;
  } else {
    while (q < end && !IsLineBreak(*q)) ++q;
  }
  const bool taken = q > p;
  p = q;
  return isStar || taken;
}

// "." always takes exactly one code unit, so one repetition is one unit.
const char16_t* TREAnyCharCode::StepBack(const char16_t*, const char16_t* p) const {
  return p - 1;
}

bool TREZeroWidthCode::IsEqual(const TRESearchState& s, const char16_t* p, int& length) const {
  if (!IsAt(s, p)) return false;
  length = 0;
  return true;
}

TRELineHeadCode::TRELineHeadCode(TREOptions options)
    : TREZeroWidthCode(), FMultiLine(options.Contains(roMultiLine)) {}

bool TRELineHeadCode::IsAt(const TRESearchState& s, const char16_t* p) const {
  if (p == s.SearchTop) return true;
  // Outside multi-line mode only SearchTop qualifies, and at or past SearchEnd nothing further
  // does. So after a break that ends the range, "^" does not match.
  if (!FMultiLine || p >= s.SearchEnd) return false;
  return IsLineBreak(p[-1]);
}

TRELineTailCode::TRELineTailCode(TREOptions options)
    : TREZeroWidthCode(), FMultiLine(options.Contains(roMultiLine)) {}

bool TRELineTailCode::IsAt(const TRESearchState& s, const char16_t* p) const {
  const char16_t* const end = s.SearchEnd;
  if (p == end) return true;
  // Outside multi-line mode a break qualifies only as the last unit. With "\r\n" at the end, "$"
  // matches before the "\n" but not before the "\r".
  if (p > end || !IsLineBreak(*p)) return false;
  return FMultiLine || p + 1 == end;
}

bool TRETextTailCode::IsAt(const TRESearchState& s, const char16_t* p) const {
  const char16_t* const end = s.SearchEnd;
  while (p < end && IsLineBreak(*p)) ++p;
  return p == end;
}

TREBoundaryCode::TREBoundaryCode(bool negative, TREOptions options)
    : TREZeroWidthCode(),
      FNegative(negative),
      FLegacy(options.Contains(roDefinedCharClassLegacy)) {}

bool TREBoundaryCode::IsAt(const TRESearchState& s, const char16_t* p) const {
  const bool before = p > s.SearchTop && REIsWordChar(p[-1], FLegacy);
  const bool after = p < s.SearchEnd && REIsWordChar(*p, FLegacy);
  // At p between "a" and " ", before is true and after is false, so "\b" holds and "\B" fails.
  // Both sides test single code units.
  return (before != after) != FNegative;
}
