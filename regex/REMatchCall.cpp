// The matcher's subroutine calls and conditionals. A call pushes a record
// on the call stack (saving the caller's captures and loop states) and
// continues in the called group's body; the group's end, or the pattern's
// end for a recursion of the whole pattern, returns to the caller with the
// caller's captures back. Both steps leave an entry on the backtracking
// stack that undoes them. A conditional tests its condition in place, or
// runs a look-around condition as a sub-match, and goes on with one of its
// two branches.

#include "regex/RECondition.h"
#include "regex/REErrors.h"
#include "regex/REMatchEngine.h"

void TREGoSubStack::Call(int group, const TRENFAState* returnTo,
                         const std::vector<TRECapture>& captures,
                         const std::vector<TRELoopStateItem>& loops) {
  FRecords.push_back(
      {group, returnTo, static_cast<int>(FCaptures.size()), static_cast<int>(FLoops.size())});
  FCaptures.insert(FCaptures.end(), captures.begin() + 1, captures.end());
  FLoops.insert(FLoops.end(), loops.begin(), loops.end());
}

void TREGoSubStack::UndoCall() {
  const TRecord& record = FRecords.back();
  FCaptures.resize(record.SaveAt);
  FLoops.resize(record.LoopAt);
  FRecords.pop_back();
}

void TREGoSubStack::Clear() {
  FRecords.clear();
  FCaptures.clear();
  FLoops.clear();
}

const TRENFAState* TREMatchEngine::StepGoSub(const TRENFAState* t, const char16_t* p) {
  // A call that takes no text before calling again would nest without end
  // ("(?R)" alone); real patterns stay far below this depth.
  if (FState.GoSub.Depth() >= kMaxCallDepth) RERaiseRuntime(sCallNestingTooDeep, "", kMaxCallDepth);
  FState.GoSub.Call(t->GroupIndex, t->TransitFirst, FState.Captures, FState.Loops);
  FState.Stack.Push().Kind = TREEntryKind::Call;
  if (t->GroupIndex > 0) GroupBegin(t->GroupIndex, p);
  return t->ExtendFirst;
}

int TREMatchEngine::CallEntry() const {
  // Each finished call inside the one under way left a Return entry above
  // its Call entry.
  int finished = 0;
  for (int i = FState.Stack.Size() - 1; i >= 0; --i) {
    const TREEntryKind kind = FState.Stack[i].Kind;
    if (kind == TREEntryKind::Return) {
      ++finished;
    } else if (kind == TREEntryKind::Call && finished-- == 0) {
      return i;
    }
  }
  return -1;
}

const TRENFAState* TREMatchEngine::ReturnFromCall() {
  const TREGoSubStack::TRecord record = FState.GoSub.Top();
  for (std::size_t g = 1; g < FState.Captures.size(); ++g) {
    TrailCapture(static_cast<int>(g));
    FState.Captures[g] = FState.GoSub.SavedCapture(record, static_cast<int>(g));
  }
  std::vector<TRELoopStateItem>& loops = FState.Loops;
  for (int i = 0; i < static_cast<int>(loops.size()); ++i) {
    TrailLoop(i);
    loops[i] = FState.GoSub.SavedLoop(record, i);
  }
  FState.GoSub.Return();
  TREBackTrackEntry& entry = FState.Stack.Push();
  entry.Kind = TREEntryKind::Return;
  entry.Index = record.Group;
  entry.Transition = record.Return;
  entry.Count = record.SaveAt;
  entry.Barrier = record.LoopAt;
  return record.Return;
}

void TREMatchEngine::UndoCallStep(const TREBackTrackEntry& entry) {
  if (entry.Kind == TREEntryKind::Call) {
    FState.GoSub.UndoCall();
  } else {
    FState.GoSub.Reenter({entry.Index, entry.Transition, entry.Count, entry.Barrier});
  }
}

// The decision state's list is the closing nkMatchEnd, the yes branch and
// the no branch.
const TRENFAState* TREMatchEngine::ConditionBranch(const TRENFAState* open, bool yes) {
  const TRENFAState* branch = open->ExtendFirst->Next;
  return (yes ? branch : branch->Next)->TransitFirst;
}

const TRENFAState* TREMatchEngine::StepIfMatch(const TRENFAState* t, const char16_t* p) {
  const TRENFAState* condition = t->TransitFirst;
  if (const auto* test = dynamic_cast<const TREConditionCode*>(condition->Code))
    return ConditionBranch(t, test->IsAt(FState, p));
  return OpenSubMatch(t, p, p, 0);
}
