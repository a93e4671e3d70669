// The matcher's steps for the backtracking-control verbs and (*ACCEPT).
// Takes a verb transition and the position; gives the next transition.
//
// (*ACCEPT) ends the match at once, or, inside a look-around, just the
// look-around's body (atomic groups around it end with either).
//
// A verb acts when it is reached: it leaves an entry on the backtracking
// stack below which backtracking never goes, so that whatever fails later
// in the attempt ends there. The entry lives as long as the innermost atomic
// group or look-around around the verb stays open, so a verb inside one that
// has succeeded no longer acts. When backtracking reaches the entry:
// (*PRUNE) ends the attempt; (*SKIP) ends it and makes the next attempt
// start where the verb was reached; (*SKIP:name) does the same with the
// position of the latest (*MARK:name) still on the stack, and nothing at
// all when there is none; (*COMMIT) ends the search; (*THEN) goes on with
// the next branch of its alternation (past the last one, the alternation
// fails as usual). Inside a negative look-around the first three make the
// look-around's body fail, so the look-around holds (a (*SKIP:name) only
// when the look-around holds the mark too); (*THEN) never leaves a
// look-around either.

#include "regex/REMatchEngine.h"
#include "regex/RESubMatch.h"

const TRENFAState* TREMatchEngine::StepVerb(const TRENFAState* t, const char16_t* p) {
  // A (*SKIP:name) looks for a mark; it does not set one.
  if (t->NameIndex >= 0 && t->Kind != nkSkip) SetMark(t->NameIndex, t->Kind == nkMark, p);
  if (t->Kind != nkMark) PushResume(TREEntryKind::Verb, t, p);
  return t->TransitFirst;
}

void TREMatchEngine::SetMark(int name, bool isMark, const char16_t* p) {
  TREBackTrackEntry& entry = FState.Stack.Push();
  entry.Kind = TREEntryKind::Mark;
  entry.Index = FState.MarkIndex;
  entry.Count = name;
  entry.Success = isMark;
  entry.P = p;
  FState.MarkIndex = name;
  FState.LastMark = name;
}

// Atomic groups around the verb end with the match or the look-around.
const TRENFAState* TREMatchEngine::StepAccept(const TRENFAState* t, const char16_t*& p) {
  // Inside a subroutine call only what was opened within the call counts.
  const int call = FState.GoSub.Empty() ? -1 : CallEntry();
  int i = static_cast<int>(FState.Frames.size()) - 1;
  while (i >= 0 && FState.Frames[i] > call &&
         FState.Stack[FState.Frames[i]].Transition->Kind == nkSuspend)
    --i;
  if (i < 0 || FState.Frames[i] < call) {
    if (call < 0) {
      CloseOpenGroups(t->GroupScope, 0, p);
      return t->TransitFirst;  // the end of the pattern
    }
    // The call ends here: nothing inside it is tried again, and matching
    // goes on after the call with the caller's captures.
    FState.Frames.resize(i + 1);
    FState.Stack.Cut(call + 1);
    return ReturnFromCall();
  }
  FState.Frames.resize(i + 1);
  const TREBackTrackEntry& frame = FState.Stack[FState.Frames.back()];
  const TRENFAState* open = frame.Transition;
  CloseOpenGroups(t->GroupScope, open->GroupIndex, p);
  // The body counts as matched: a look-ahead goes back to where it began, a
  // look-behind's body is taken to end where it must.
  p = frame.P;
  return open->ExtendFirst;  // the look-around's closing transition
}

void TREMatchEngine::CloseOpenGroups(int scope, int stop, const char16_t* p) {
  const TREStateList& states = FProgram.States;
  for (; scope > 0 && states.GroupScope(scope).Group != stop;
       scope = states.GroupScope(scope).Parent)
    GroupEnd(states.GroupScope(scope).Group, p);
}

TREMatchEngine::TREVerbOutcome TREMatchEngine::VerbBacktracked(const TRENFAState*& t,
                                                               const char16_t*& p) {
  const TRENFAState* verb = FState.Stack.Top().Transition;
  const char16_t* const reached = FState.Stack.Top().P;
  FState.Stack.Pop();
  switch (verb->Kind) {
    case nkThen:
      return ThenBacktracked(verb->ThenScope, t, p);
    case nkSkip: {
      if (verb->NameIndex < 0) return CutBacktracked(reached, t, p);
      // Only a negative look-around holding the mark holds the skip back.
      const int mark = FindMark(verb->NameIndex);
      return mark >= 0 ? CutBacktracked(FState.Stack[mark].P, t, p, mark)
                       : TREVerbOutcome::Continue;
    }
    case nkCommit:
      return CutBacktracked(FState.SearchEnd + 1, t, p);
    default:
      return CutBacktracked(nullptr, t, p);
  }
}

TREMatchEngine::TREVerbOutcome TREMatchEngine::ThenBacktracked(int scope, const TRENFAState*& t,
                                                               const char16_t*& p) {
  while (!FState.Stack.Empty()) {
    TREBackTrackEntry& entry = FState.Stack.Top();
    // A (*THEN) of the same alternation waiting to be retried is no branch.
    if (entry.Kind == TREEntryKind::Resume && scope >= 0 && entry.Transition->ThenScope == scope &&
        entry.Transition->Kind != nkThen) {
      t = entry.Transition;
      p = entry.P;
      FState.Stack.Pop();
      ++FState.Generation;
      return TREVerbOutcome::Resume;
    }
    if (entry.Kind == TREEntryKind::SubMatch) {
      // The body of a look-around fails as any body does; an atomic group
      // is left behind.
      if (entry.Transition->Kind != nkSuspend) {
        ++FState.Generation;
        return TREVerbOutcome::Continue;
      }
      FState.Frames.pop_back();
    }
    const bool callStart = entry.Kind == TREEntryKind::Call;
    Unwind(FState.Stack.Size() - 1);
    if (callStart) {
      // Confined to the called group: with no branch left in it, the call
      // fails.
      ++FState.Generation;
      return TREVerbOutcome::Continue;
    }
  }
  ++FState.Generation;
  return TREVerbOutcome::Fail;
}

TREMatchEngine::TREVerbOutcome TREMatchEngine::CutBacktracked(const char16_t* nextStart,
                                                              const TRENFAState*& t,
                                                              const char16_t*& p, int below) {
  const int call = FState.GoSub.Empty() ? -1 : CallEntry();
  for (int i = static_cast<int>(FState.Frames.size()) - 1; i >= 0; --i) {
    const int index = FState.Frames[i];
    if (index < call) break;
    if (index >= below) continue;
    const TRENFAState* open = FState.Stack[index].Transition;
    if (!RESubMatch::IsNegative(open)) continue;
    const char16_t* const at = FState.Stack[index].P;
    Unwind(index);
    FState.Frames.resize(i);
    t = RESubMatch::AfterClose(open);
    p = at;
    return TREVerbOutcome::Resume;
  }
  if (call >= 0) {
    // Confined to the called group: the call fails, and backtracking goes
    // on before it.
    Unwind(call);
    while (!FState.Frames.empty() && FState.Frames.back() > call) FState.Frames.pop_back();
    ++FState.Generation;
    return TREVerbOutcome::Continue;
  }
  if (nextStart != nullptr) FState.NextStart = nextStart;
  return TREVerbOutcome::Fail;
}

int TREMatchEngine::FindMark(int name) const {
  for (int i = FState.Stack.Size() - 1; i >= 0; --i) {
    const TREBackTrackEntry& entry = FState.Stack[i];
    if (entry.Kind == TREEntryKind::Mark && entry.Success && entry.Count == name) return i;
  }
  return -1;
}
