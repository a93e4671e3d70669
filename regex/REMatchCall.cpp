// The matcher's subroutine calls and conditionals. A call pushes a record
// on the call stack (saving the caller's captures and loop states) and
// continues in the called group's body; the group's end, or the pattern's
// end for a recursion of the whole pattern, returns to the caller with the
// caller's captures back. Both steps leave an entry on the backtracking
// stack that undoes them. A conditional tests its condition in place, or
// runs a look-around condition as a sub-match, and goes on with one of its
// two branches.

#include "regex/QuilRegExpConst.h"
#include "regex/QuilRegExpW.h"
#include "regex/RECondition.h"
#include "regex/REMatchEngine.h"

void TREGoSubStack::Call(int group, const TRENFAState* returnTo,
                         const std::vector<TRECapture*>& captures, TRELoopStateList& loops) {
  FRecords.push_back(
      {group, returnTo, static_cast<int>(FCaptures.size()), static_cast<int>(FLoops.size())});
  for (std::size_t g = 1; g < captures.size(); ++g) FCaptures.push_back(*captures[g]);
  for (int i = 0; i < loops.Count(); ++i) FLoops.push_back(loops[i]);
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

int TREMatchEngine::CalledGroup() const {
  return FGoSub.Empty() ? -1 : FGoSub.Top().Group;
}

const TRENFAState* TREMatchEngine::StepGoSub(const TRENFAState* t, const char16_t* p) {
  // A call that takes no text before calling again would nest without end
  // ("(?R)" alone); real patterns stay far below this depth.
  if (FGoSub.Depth() >= kMaxCallDepth)
    throw EQuilRegExpRuntime(REFormatMessage(sCallNestingTooDeep, "", kMaxCallDepth));
  FGoSub.Call(t->GroupIndex, t->TransitFirst, FCaptures, *FOwner.FLoopState);
  FStack.Push().Kind = TREEntryKind::Call;
  if (t->GroupIndex > 0) GroupBegin(t->GroupIndex, p);
  return t->ExtendFirst;
}

int TREMatchEngine::CallEntry() const {
  // Each finished call inside the one under way left a Return entry above
  // its Call entry.
  int finished = 0;
  for (int i = FStack.Size() - 1; i >= 0; --i) {
    const TREEntryKind kind = FStack[i].Kind;
    if (kind == TREEntryKind::Return) {
      ++finished;
    } else if (kind == TREEntryKind::Call && finished-- == 0) {
      return i;
    }
  }
  return -1;
}

const TRENFAState* TREMatchEngine::ReturnFromCall() {
  const TREGoSubStack::TRecord record = FGoSub.Top();
  for (std::size_t g = 1; g < FCaptures.size(); ++g) {
    TrailCapture(static_cast<int>(g));
    *FCaptures[g] = FGoSub.SavedCapture(record, static_cast<int>(g));
  }
  TRELoopStateList& loops = *FOwner.FLoopState;
  for (int i = 0; i < loops.Count(); ++i) {
    TrailLoop(i);
    loops[i] = FGoSub.SavedLoop(record, i);
  }
  FGoSub.Return();
  TREBackTrackEntry& entry = FStack.Push();
  entry.Kind = TREEntryKind::Return;
  entry.Index = record.Group;
  entry.Transition = record.Return;
  entry.Count = record.SaveAt;
  entry.Barrier = record.LoopAt;
  return record.Return;
}

void TREMatchEngine::UndoCallStep(const TREBackTrackEntry& entry) {
  if (entry.Kind == TREEntryKind::Call) {
    FGoSub.UndoCall();
  } else {
    FGoSub.Reenter({entry.Index, entry.Transition, entry.Count, entry.Barrier});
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
    return ConditionBranch(t, test->IsAt(p));
  return OpenSubMatch(t, p, p, 0);
}
