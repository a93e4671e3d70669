#include "regex/RECallout.h"

TRECalloutCode::TRECalloutCode(TQuilRegExp* owner, int number, int patternPosition,
                               int nextItemLength)
    : TRECode(owner),
      FNumber(number),
      FPatternPosition(patternPosition),
      FNextItemLength(nextItemLength) {}

bool TRECalloutCode::IsEqual(const char16_t* p, int& length) const {
  const TCalloutEvent& handler = FRegExp->FOnCallout;
  if (!handler) return false;
  const TCalloutData data{1,
                          FNumber,
                          static_cast<int32_t>(p - FRegExp->FTextTopP) + 1,
                          FRegExp->FAttemptPos,
                          FPatternPosition,
                          FNextItemLength};
  bool isMatch = false;
  int matchLength = 0;
  handler(*FRegExp, data, isMatch, matchLength);
  if (!isMatch || matchLength < 0 || matchLength > SearchEnd() - p) return false;
  length = matchLength;
  return true;
}
