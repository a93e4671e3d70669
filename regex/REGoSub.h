#pragma once

// The subroutine call stack: one record per call under way, with the
// captures and loop states the caller had, which come back when the call
// returns (what the call captured is dropped). It is data, not C++
// recursion, so a deep recursion of a pattern costs memory, never the
// C++ stack.

#include <vector>

#include "regex/REBackTrack.h"
#include "regex/REGroupData.h"

class TREGoSubStack {
 public:
  struct TRecord {
    int Group = 0;                        // the group called (0: the whole pattern)
    const TRENFAState* Return = nullptr;  // where matching goes on after the call
    int SaveAt = 0;                       // the caller's captures, from group 1 on
    int LoopAt = 0;                       // the caller's loop states
  };

  bool Empty() const { return FRecords.empty(); }
  int Depth() const { return static_cast<int>(FRecords.size()); }
  const TRecord& Top() const { return FRecords.back(); }
  // A new call, saving captures[1..] and every loop state.
  void Call(int group, const TRENFAState* returnTo, const std::vector<TRECapture>& captures,
            const std::vector<TRELoopStateItem>& loops);
  // The call on top returns; what it saved is kept, so that backtracking
  // into the call can take the record back.
  void Return() { FRecords.pop_back(); }
  void Reenter(const TRecord& record) { FRecords.push_back(record); }
  // Backtracking past the start of the call on top: the call never happened.
  void UndoCall();
  const TRECapture& SavedCapture(const TRecord& record, int group) const {
    return FCaptures[record.SaveAt + group - 1];
  }
  const TRELoopStateItem& SavedLoop(const TRecord& record, int loop) const {
    return FLoops[record.LoopAt + loop];
  }
  void Clear();

 private:
  std::vector<TRecord> FRecords;
  std::vector<TRECapture> FCaptures;
  std::vector<TRELoopStateItem> FLoops;
};
