#pragma once

// What a callout handler is told, and the handler a search asks.

#include <cstdint>
#include <functional>

// The callout's number (255 for the automatic ones), where matching stands
// in the subject (1-based), where the current attempt began (1-based), the
// 1-based pattern position of the item after the callout and that item's
// length in the pattern.
struct TCalloutData {
  int32_t Version, CalloutNumber, CurrentPosition, StartMatch, PatternPosition, NextItemLength;
};

// Answers a callout: isMatch (false on entry) says whether the callout
// matches here, and matchLength (0 on entry) how many code units it then
// takes.
using TRECalloutHandler =
    std::function<void(const TCalloutData& data, bool& isMatch, int& matchLength)>;
