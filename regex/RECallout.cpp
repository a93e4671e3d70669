// The callout item at match time: takes the search state and the
// position, fills the callout record (the 1-based position and attempt
// start among it), asks the search's handler, and gives the length the
// handler answers, refusing one that runs past the search end.

#include "regex/RECallout.h"

TRECalloutCode::TRECalloutCode(int number, int patternPosition, int nextItemLength)
    : TRECode(),
      FNumber(number),
      FPatternPosition(patternPosition),
      FNextItemLength(nextItemLength) {}

bool TRECalloutCode::IsEqual(const TRESearchState& s, const char16_t* p, int& length) const {
  if (!s.Callout) return false;
  const TCalloutData data{1,
                          FNumber,
                          static_cast<int32_t>(p - s.TextTop) + 1,
                          s.AttemptPos,
                          FPatternPosition,
                          FNextItemLength};
  bool isMatch = false;
  int matchLength = 0;
  s.Callout(data, isMatch, matchLength);
  if (!isMatch || matchLength < 0 || matchLength > s.SearchEnd - p) return false;
  length = matchLength;
  return true;
}
