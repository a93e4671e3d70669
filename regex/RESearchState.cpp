// Sizing and resetting a search state for the program it runs.

#include "regex/RESearchState.h"

void TRESearchState::Prepare(int groups, int loops) {
  Captures.assign(groups, TRECapture{});
  Loops.assign(loops, TRELoopStateItem{});
  CaptureSaved.assign(groups, 0);
  LoopSaved.assign(loops, 0);
  Stack.Clear();
  Frames.clear();
  GoSub.Clear();
}

void TRESearchState::ResetCaptures() {
  for (TRECapture& capture : Captures) capture = TRECapture{};
}
