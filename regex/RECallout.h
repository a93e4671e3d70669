#pragma once

// The callout item: "(?C)", "(?Cn)" and the automatic callouts. It matches
// where the search's callout handler says it does, taking the length the
// handler gives; without a handler it never matches.

#include "regex/RECode.h"

class TRECalloutCode final : public TRECode {
 public:
  // patternPosition: 1-based pattern position of the item after the callout;
  // nextItemLength: that item's length in the pattern.
  TRECalloutCode(int number, int patternPosition, int nextItemLength);

  // The handler decides the length, so none is fixed.
  int GetCharLength() const override { return -1; }
  // Asks the handler; a length that would run past the search end is
  // refused.
  bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const override;
  // The handler sees the captures and may answer differently each time, so
  // the item never serves as a cheap test of where a transition can start.
  bool DependsOnCaptures() const override { return true; }

  int Number() const { return FNumber; }
  int PatternPosition() const { return FPatternPosition; }
  int NextItemLength() const { return FNextItemLength; }

 private:
  int FNumber;
  int FPatternPosition;
  int FNextItemLength;
};
