#pragma once

// Small facts about the transition that opens an atomic group or
// look-around, shared by the matcher's steps.

#include "regex/REStateGraph.h"

namespace RESubMatch {

inline bool IsNegative(const TRENFAState* open) {
  return open->Kind == nkAheadNoMatch || open->Kind == nkBehindNoMatch;
}

// Where matching goes on after a sub-match opened by open has succeeded.
inline const TRENFAState* AfterClose(const TRENFAState* open) {
  return open->ExtendFirst->TransitFirst;
}

}  // namespace RESubMatch
