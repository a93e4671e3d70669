// The matcher's core: one attempt at a start position walks the state
// graph transition by transition in a loop (Run), pushing choices on the
// backtracking stack and taking them back (Backtrack) until the end state
// is reached or nothing is left. Repetitions, general loops, lazy runs,
// atomic groups and look-around are steps of that loop; the memo skips
// restarts already tried. Takes a program and a search state, changes only
// the search state.

#include "regex/REMatchEngine.h"

#include <algorithm>

#include "regex/RECharUtil.h"
#include "regex/RECode.h"
#include "regex/REErrors.h"
#include "regex/RESubMatch.h"

namespace {

// Can one of the transitions from t on be taken at p?
bool CanStart(const TRESearchState& s, const TRENFAState* t, const char16_t* p) {
  for (; t != nullptr; t = t->Next) {
    int length = 0;
    if (t->Probe == nullptr || t->Probe->IsEqual(s, p, length)) return true;
  }
  return false;
}

}  // namespace

bool TREMatchEngine::Attempt(const char16_t* q) {
  FState.NextStart = nullptr;
  FState.ResetCaptures();
  FState.Stack.Clear();
  FState.Frames.clear();
  FState.GoSub.Clear();
  ++FState.Generation;
  FState.Backtracks = 0;
  TRECapture& whole = FState.Captures[0];
  whole.StartP = q;
  whole.StartPBuf = q;
  FState.AttemptPos = static_cast<int>(q - FState.TextTop) + 1;
  if (FTracksMarks) {
    FState.MarkIndex = -1;
    FState.LastMark = -1;
  }
  if (Run(FEntry, q)) return true;
  // The last mark any failed attempt of the search reached: attempts a
  // start-position scan skips, or that reach no mark, leave it as it is.
  if (FTracksMarks) {
    if (FState.LastMark >= 0) FState.ErrorIndex = FState.LastMark;
    FState.MarkIndex = FState.ErrorIndex;
  }
  return false;
}

bool TREMatchEngine::Run(const TRENFAState* t, const char16_t* p) {
  for (;;) {
    while (t != nullptr) {
      // A decision state lists a conditional's branches after its closing
      // transition; they are chosen, not alternatives.
      if (t->Next != nullptr && t->Kind != nkLoopExit && t->Kind != nkMatchEnd)
        PushAlternative(t->Next, p);
      switch (t->Kind) {
        case nkChar:
        case nkNormal:
        case nkCallout: {
          int length = 0;
          if (!t->Code->IsEqual(FState, p, length)) {
            t = nullptr;
            break;
          }
          p += length;
          t = t->TransitFirst;
          break;
        }
        case nkEmpty:
          t = t->TransitFirst;
          break;
        case nkGroupBegin:
          GroupBegin(t->GroupIndex, p);
          t = t->TransitFirst;
          break;
        case nkGroupEnd:
          if (!FState.GoSub.Empty() && FState.GoSub.Top().Group == t->GroupIndex) {
            t = ReturnFromCall();
            break;
          }
          GroupEnd(t->GroupIndex, p);
          t = t->TransitFirst;
          break;
        case nkEnd: {
          if (!FState.GoSub.Empty()) {
            t = ReturnFromCall();
            break;
          }
          TRECapture& whole = FState.Captures[0];
          whole.Success = true;
          whole.StartP = whole.StartPBuf;
          whole.EndP = p;
          return true;
        }
        case nkStar:
        case nkPlus:
        case nkBound:
          t = StepRepeat(t, p);
          break;
        case nkLoop:
          t = StepLoopEntry(t);
          break;
        case nkLoopExit:
          t = t->LoopKind == lkSimpleReluctant ? StepLazyRun(t, p) : StepLoopExit(t, p);
          break;
        case nkLoopEnd:
          t = StepLoopEnd(t);
          break;
        case nkSuspend:
          t = StepAtomic(t, p);
          break;
        case nkAheadMatch:
        case nkAheadNoMatch:
          t = StepAhead(t, p);
          break;
        case nkBehindMatch:
        case nkBehindNoMatch:
          t = StepBehind(t, p);
          break;
        case nkMatchEnd:
          t = CloseSubMatch(t, p);
          break;
        case nkKeepPattern:
          // The reported match starts here; backtracking past this point
          // restores the earlier start.
          TrailCapture(0);
          FState.Captures[0].StartPBuf = p;
          t = t->TransitFirst;
          break;
        case nkFail:
          t = nullptr;
          break;
        case nkPrune:
        case nkSkip:
        case nkMark:
        case nkThen:
        case nkCommit:
          t = StepVerb(t, p);
          break;
        case nkAccept:
          t = StepAccept(t, p);
          break;
        case nkGoSub:
          t = StepGoSub(t, p);
          break;
        case nkIfMatch:
          t = StepIfMatch(t, p);
          break;
        case nkDefine:
          t = t->ExtendFirst;
          break;
        default:
          // The compiler generates no other kind in this engine build.
          RERaiseRuntime(sNotRecognized, "");
      }
    }
    if (!Backtrack(t, p)) return false;
  }
}

bool TREMatchEngine::Backtrack(const TRENFAState*& t, const char16_t*& p) {
  while (!FState.Stack.Empty()) {
    TREBackTrackEntry& entry = FState.Stack.Top();
    switch (entry.Kind) {
      case TREEntryKind::Capture:
      case TREEntryKind::Loop:
        Restore(entry);
        FState.Stack.Pop();
        break;
      case TREEntryKind::Call:
      case TREEntryKind::Return:
        UndoCallStep(entry);
        FState.Stack.Pop();
        break;
      case TREEntryKind::Barrier:
        FState.Stack.Pop();
        break;
      case TREEntryKind::SubMatch:
        if (SubMatchFailed(t, p)) return true;
        break;
      case TREEntryKind::Mark:
        Restore(entry);
        FState.Stack.Pop();
        break;
      case TREEntryKind::Verb:
        switch (VerbBacktracked(t, p)) {
          case TREVerbOutcome::Resume:
            return true;
          case TREVerbOutcome::Fail:
            return false;
          case TREVerbOutcome::Continue:
            break;
        }
        break;
      case TREEntryKind::Tried:
        FState.Memo.Insert(static_cast<std::size_t>(entry.P - FState.TextTop),
                           entry.Transition->MemoIndex);
        FState.Stack.Pop();
        break;
      case TREEntryKind::Resume:
        CountBacktrack();
        t = entry.Transition;
        p = entry.P;
        FState.Stack.Pop();
        ++FState.Generation;
        if (Remember(t, p)) return true;
        break;
      case TREEntryKind::CommitExit: {
        const TRENFAState* exit = entry.Transition;
        p = entry.P;
        FState.Stack.Pop();
        ++FState.Generation;
        FState.Stack.Cut(FState.Loops[exit->LoopIndex].Barrier);
        t = exit->TransitFirst;
        return true;
      }
      case TREEntryKind::Backoff: {
        // Give back one repetition at a time, skipping ends where what
        // follows cannot begin.
        const TRENFAState* repeat = entry.Transition;
        const TRENFAState* target = repeat->TransitFirst;
        const char16_t* const low = entry.Low;
        const char16_t* q = entry.P;
        bool found = false;
        while (q > low && !found) {
          q = repeat->Code->StepBack(low, q);
          found = CanStart(FState, target, q);
        }
        if (!found) {
          FState.Stack.Pop();
          break;
        }
        CountBacktrack();
        if (q > low) {
          entry.P = q;
        } else {
          FState.Stack.Pop();
        }
        ++FState.Generation;
        t = target;
        p = q;
        if (Remember(t, p)) return true;
        break;
      }
    }
  }
  return false;
}

const TRENFAState* TREMatchEngine::StepRepeat(const TRENFAState* t, const char16_t*& p,
                                              bool keepChoices) {
  const TRECode* item = t->Code;
  const char16_t* low = p;
  int length = 0;
  switch (t->Kind) {
    case nkPlus:
      if (!item->IsEqual(FState, p, length)) return nullptr;
      p += length;
      low = p;
      if (length > 0) item->ExecRepeat(FState, p, true);
      break;
    case nkBound:
      if (!item->ExecRepeat(FState, p, t->Min, t->Min)) return nullptr;
      low = p;
      item->ExecRepeat(FState, p, 0, t->Max - t->Min);
      break;
    default:
      item->ExecRepeat(FState, p, true);
      break;
  }
  if (keepChoices && t->LoopKind != lkPossessive && p > low) {
    TREBackTrackEntry& entry = FState.Stack.Push();
    entry.Kind = TREEntryKind::Backoff;
    entry.Transition = t;
    entry.P = p;
    entry.Low = low;
    ++FState.Generation;
  }
  return t->TransitFirst;
}

const TRENFAState* TREMatchEngine::StepLoopEntry(const TRENFAState* t) {
  TrailLoop(t->LoopIndex);
  TRELoopStateItem& loop = FState.Loops[t->LoopIndex];
  loop.Count = 0;
  loop.LastP = nullptr;
  if (t->LoopKind == lkPossessive) {
    loop.Barrier = FState.Stack.Size();
    FState.Stack.Push().Kind = TREEntryKind::Barrier;
  }
  return t->TransitFirst;
}

// At the loop's decision point, between iterations.
const TRENFAState* TREMatchEngine::StepLoopExit(const TRENFAState* t, const char16_t* p) {
  TRELoopStateItem& loop = FState.Loops[t->LoopIndex];
  const TRENFAState* body = t->Next;
  const TRENFAState* exit = t->TransitFirst;
  // Up to the least count every iteration is taken, even one that matches
  // nothing, so "(a?){3}" matches the empty text where no "a" follows.
  if (loop.Count < t->Min) {
    TrailLoop(t->LoopIndex);
    loop.LastP = p;
    return body;
  }
  // Past the least count, an iteration that took no text ends the loop:
  // another would do the same.
  if ((loop.Count > 0 && loop.LastP == p) || loop.Count >= t->LoopLimit) {
    if (t->LoopKind == lkPossessive) FState.Stack.Cut(loop.Barrier);
    return exit;
  }
  TrailLoop(t->LoopIndex);
  loop.LastP = p;
  switch (t->LoopKind) {
    case lkReluctant:
    case lkSimpleReluctant:
      // Fewer iterations first: the rest of the pattern, and one more
      // iteration should it fail. When the rest cannot even begin here, the
      // next iteration follows at once.
      if (!CanStart(FState, exit, p)) return body;
      if (CanStart(FState, body, p)) PushResume(TREEntryKind::Resume, body, p);
      return exit;
    case lkPossessive:
      // Should this iteration fail, the loop ends here for good, whether or
      // not the rest can follow.
      PushResume(TREEntryKind::CommitExit, t, p);
      return body;
    default:
      if (CanStart(FState, exit, p)) PushResume(TREEntryKind::Resume, exit, p);
      return body;
  }
}

// Does the same as a StepLoopExit at every character of the run, without
// the trail and the alternative entries it would leave where the rest of
// the pattern cannot begin: at each position the rest is tried when the
// stop map lets it begin there, otherwise the item is taken once more.
const TRENFAState* TREMatchEngine::StepLazyRun(const TRENFAState* t, const char16_t*& p) {
  TRELoopStateItem& loop = FState.Loops[t->LoopIndex];
  if (loop.Count < t->Min || (loop.Count > 0 && loop.LastP == p) || loop.Count >= t->LoopLimit)
    return StepLoopExit(t, p);
  const TRELazyRun& run = FPlan.LazyRuns[t->LoopIndex];
  const TRENFAState* const body = t->Next;
  const TRENFAState* const exit = t->TransitFirst;
  const TRECode* const item = body->Code;
  const char16_t* const end = FState.SearchEnd;
  TrailLoop(t->LoopIndex);
  const char16_t* q = p;
  const char16_t* last = loop.LastP;  // where the last repetition began
  int count = loop.Count;
  for (;;) {
    if (run.AnyRun) {
      // Every unit the map passes over is one more ".".
      const std::ptrdiff_t room = std::min<std::ptrdiff_t>(end - q, t->LoopLimit - count);
      const char16_t* stop = run.Stops.Scan(q, q + room);
      if (stop == nullptr) stop = q + room;
      if (stop > q) {
        count += static_cast<int>(stop - q);
        last = stop - 1;
        q = stop;
      }
    }
    // The most repetitions allowed, or one that took nothing: the loop
    // ends here.
    if (count >= t->LoopLimit || last == q) break;
    if ((q == end || run.Stops.IsExists(q, end)) && CanStart(FState, exit, q)) {
      loop.Count = count;
      loop.LastP = q;
      p = q;
      if (CanStart(FState, body, q)) PushResume(TREEntryKind::Resume, body, q);
      return exit;
    }
    int length = 0;
    if (!item->IsEqual(FState, q, length)) return nullptr;
    last = q;
    q += length;
    ++count;
  }
  loop.Count = count;
  loop.LastP = last;
  p = q;
  return exit;
}

const TRENFAState* TREMatchEngine::StepLoopEnd(const TRENFAState* t) {
  TrailLoop(t->LoopIndex);
  ++FState.Loops[t->LoopIndex].Count;
  return t->TransitFirst;
}

namespace {

using RESubMatch::AfterClose;
using RESubMatch::IsNegative;

bool IsBehind(const TRENFAState* open) {
  return open->Kind == nkBehindMatch || open->Kind == nkBehindNoMatch;
}

// The item of a look-around body that is one item and nothing else, or
// null; such a body is tested in place, without a sub-match.
const TRECode* SingleItemBody(const TRENFAState* open) {
  const TRENFAState* body = open->TransitFirst;
  if (body == nullptr || body->Next != nullptr || body->TransitFirst != open->ExtendFirst)
    return nullptr;
  if (body->Kind != nkChar && body->Kind != nkNormal) return nullptr;
  return body->Code->DependsOnCaptures() ? nullptr : body->Code;
}

}  // namespace

const TRENFAState* TREMatchEngine::OpenSubMatch(const TRENFAState* t, const char16_t* start,
                                                const char16_t* trial, int count) {
  FState.Frames.push_back(FState.Stack.Size());
  TREBackTrackEntry& entry = FState.Stack.Push();
  entry.Kind = TREEntryKind::SubMatch;
  entry.Transition = t;
  entry.P = start;
  entry.Low = trial;
  entry.Count = count;
  ++FState.Generation;
  return t->TransitFirst;
}

// An atomic group whose body is one item or one simple repetition takes
// what that takes, leaving nothing to give back, without a sub-match.
const TRENFAState* TREMatchEngine::StepAtomic(const TRENFAState* t, const char16_t*& p) {
  const TRENFAState* body = t->TransitFirst;
  if (body->Next != nullptr || body->TransitFirst != t->ExtendFirst)
    return OpenSubMatch(t, p, p, 0);
  switch (body->Kind) {
    case nkChar:
    case nkNormal: {
      int length = 0;
      if (!body->Code->IsEqual(FState, p, length)) return nullptr;
      p += length;
      return AfterClose(t);
    }
    case nkStar:
    case nkPlus:
    case nkBound:
      return StepRepeat(body, p, false) != nullptr ? AfterClose(t) : nullptr;
    default:
      return OpenSubMatch(t, p, p, 0);
  }
}

const TRENFAState* TREMatchEngine::StepAhead(const TRENFAState* t, const char16_t* p) {
  if (const TRECode* item = SingleItemBody(t)) {
    int length = 0;
    return item->IsEqual(FState, p, length) != IsNegative(t) ? AfterClose(t) : nullptr;
  }
  return OpenSubMatch(t, p, p, 0);
}

// The body is tried from as far back as its greatest length reaches (or
// its only length), then from one character nearer at a time while its
// least length still fits; it must end exactly at p.
const TRENFAState* TREMatchEngine::StepBehind(const TRENFAState* t, const char16_t*& p) {
  const int want = t->Min == t->Max ? t->Min : t->Max;
  const char16_t* const top = FState.SearchTop;
  const char16_t* q = p;
  int count = 0;
  for (; count < want && q > top; ++count) {
    --q;
    if (q > top && REIsLowSurrogate(*q) && REIsHighSurrogate(q[-1])) --q;
  }
  if (count < t->Min) return IsNegative(t) ? AfterClose(t) : nullptr;
  if (const TRECode* item = SingleItemBody(t)) {
    int length = 0;
    const bool found = item->IsEqual(FState, q, length) && q + length == p;
    return found != IsNegative(t) ? AfterClose(t) : nullptr;
  }
  const char16_t* const end = p;
  p = q;
  return OpenSubMatch(t, end, q, count);
}

const TRENFAState* TREMatchEngine::CloseSubMatch(const TRENFAState* t, const char16_t*& p) {
  const int index = FState.Frames.back();
  const TREBackTrackEntry& entry = FState.Stack[index];
  const TRENFAState* open = entry.Transition;
  const char16_t* const start = entry.P;
  if (IsBehind(open) && p != start) return nullptr;  // try the body's other ways
  FState.Frames.pop_back();
  if (IsNegative(open)) {
    Unwind(index);
    return nullptr;
  }
  // Nothing is left to backtrack into the body; what it captured stays,
  // with the entries that undo it.
  FState.Stack.Cut(index);
  ++FState.Generation;
  if (open->Kind != nkSuspend) p = start;
  return t->TransitFirst;
}

bool TREMatchEngine::SubMatchFailed(const TRENFAState*& t, const char16_t*& p) {
  TREBackTrackEntry& entry = FState.Stack.Top();
  const TRENFAState* open = entry.Transition;
  if (IsBehind(open) && entry.Count > open->Min) {
    const char16_t* q = entry.Low;
    q += (REIsHighSurrogate(*q) && q + 1 < entry.P && REIsLowSurrogate(q[1])) ? 2 : 1;
    entry.Low = q;
    --entry.Count;
    ++FState.Generation;
    t = open->TransitFirst;
    p = q;
    return true;
  }
  const char16_t* const start = entry.P;
  FState.Stack.Pop();
  FState.Frames.pop_back();
  if (open->Kind == nkIfMatch) {
    ++FState.Generation;
    t = ConditionBranch(open, false);
    p = start;
    return true;
  }
  if (!IsNegative(open)) return false;
  ++FState.Generation;
  t = AfterClose(open);
  p = start;
  return true;
}

void TREMatchEngine::Unwind(int index) {
  while (FState.Stack.Size() > index) {
    const TREBackTrackEntry& entry = FState.Stack.Top();
    if (entry.Kind == TREEntryKind::Call || entry.Kind == TREEntryKind::Return)
      UndoCallStep(entry);
    else
      Restore(entry);
    FState.Stack.Pop();
  }
  ++FState.Generation;
}

void TREMatchEngine::Restore(const TREBackTrackEntry& entry) {
  if (entry.Kind == TREEntryKind::Capture) {
    TRECapture& capture = FState.Captures[entry.Index];
    capture.StartP = entry.P;
    capture.StartPBuf = entry.Low;
    capture.EndP = entry.EndP;
    capture.Success = entry.Success;
    FState.CaptureSaved[entry.Index] = 0;
  } else if (entry.Kind == TREEntryKind::Loop) {
    TRELoopStateItem& loop = FState.Loops[entry.Index];
    loop.Count = entry.Count;
    loop.LastP = entry.P;
    loop.Barrier = entry.Barrier;
    FState.LoopSaved[entry.Index] = 0;
  } else if (entry.Kind == TREEntryKind::Mark) {
    FState.MarkIndex = entry.Index;
  }
}

void TREMatchEngine::GroupBegin(int group, const char16_t* p) {
  TrailCapture(group);
  TRECapture& capture = FState.Captures[group];
  if (capture.StartP == nullptr) capture.StartP = p;
  capture.StartPBuf = p;
}

void TREMatchEngine::GroupEnd(int group, const char16_t* p) {
  TrailCapture(group);
  TRECapture& capture = FState.Captures[group];
  if (capture.StartPBuf == nullptr) return;
  capture.Success = true;
  capture.StartP = capture.StartPBuf;
  capture.EndP = p;
}

void TREMatchEngine::PushResume(TREEntryKind kind, const TRENFAState* t, const char16_t* p) {
  TREBackTrackEntry& entry = FState.Stack.Push();
  entry.Kind = kind;
  entry.Transition = t;
  entry.P = p;
  ++FState.Generation;
}

// Leaves the first alternative that can be taken at p for backtracking;
// the ones after it are reached when it is taken.
void TREMatchEngine::PushAlternative(const TRENFAState* t, const char16_t* p) {
  for (; t != nullptr; t = t->Next) {
    int length = 0;
    if (t->Probe == nullptr || t->Probe->IsEqual(FState, p, length)) {
      PushResume(TREEntryKind::Resume, t, p);
      return;
    }
  }
}

void TREMatchEngine::TrailCapture(int group) {
  if (FState.CaptureSaved[group] == FState.Generation) return;
  FState.CaptureSaved[group] = FState.Generation;
  const TRECapture& capture = FState.Captures[group];
  TREBackTrackEntry& entry = FState.Stack.Push();
  entry.Kind = TREEntryKind::Capture;
  entry.Index = group;
  entry.P = capture.StartP;
  entry.Low = capture.StartPBuf;
  entry.EndP = capture.EndP;
  entry.Success = capture.Success;
}

void TREMatchEngine::TrailLoop(int index) {
  if (FState.LoopSaved[index] == FState.Generation) return;
  FState.LoopSaved[index] = FState.Generation;
  const TRELoopStateItem& loop = FState.Loops[index];
  TREBackTrackEntry& entry = FState.Stack.Push();
  entry.Kind = TREEntryKind::Loop;
  entry.Index = index;
  entry.P = loop.LastP;
  entry.Count = loop.Count;
  entry.Barrier = loop.Barrier;
}

void TREMatchEngine::CountBacktrack() {
  if (++FState.Backtracks > kREBacktrackLimit)
    RERaiseRuntime(sBacktrackLimitExceeded, "", kREBacktrackLimit);
}

// Restarting t at p is pointless when an earlier restart there failed in
// every way; otherwise the restart goes ahead, with a note below it that
// records the failure should everything after it fail.
bool TREMatchEngine::Remember(const TRENFAState* t, const char16_t* p) {
  if (t->MemoIndex < 0) return true;
  if (FState.Memo.Contains(static_cast<std::size_t>(p - FState.TextTop), t->MemoIndex))
    return false;
  TREBackTrackEntry& entry = FState.Stack.Push();
  entry.Kind = TREEntryKind::Tried;
  entry.Transition = t;
  entry.P = p;
  return true;
}
