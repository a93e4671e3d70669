#pragma once

// The matcher: takes a program and the search state of one search, tries
// start positions one after another as the program's search plan allows,
// and walks the state graph from each with an explicit backtracking stack.
// It only reads the program; everything it changes lies in the search
// state. Nothing recurses in C++ while matching, whatever the subject's
// length or the repetition counts.

#include <climits>
#include <cstdint>

#include "regex/REBackTrack.h"
#include "regex/REProgram.h"
#include "regex/RESearchState.h"

class TRECode;

class TREMatchEngine {
 public:
  // One search of program with state; the state's subject, range and
  // previous match are set, and it was prepared for the program.
  TREMatchEngine(const TREProgram& program, TRESearchState& state)
      : FProgram(program),
        FPlan(program.Plan),
        FState(state),
        FEntry(program.Entry()),
        FTracksMarks(!program.MarkNames.empty()) {}
  // Searches from p to the end of the search range; on success group 0
  // holds the match.
  bool Match(const char16_t* p);
  // Calls may nest this deep; a deeper nesting raises EQuilRegExpRuntime.
  static constexpr int kMaxCallDepth = 50000;

 private:
  // The search loops of the start-position strategies (REMatchSearch.cpp).
  bool SearchEach(const char16_t* p, const char16_t* last);
  bool SearchLineTops(const char16_t* p, const char16_t* last);
  bool SearchOccurrences(const char16_t* p, const char16_t* last);
  bool MatchSimple(const char16_t* p);
  // Where the next attempt may begin after one at q failed.
  const char16_t* AfterFailure(const char16_t* q) const;
  // The pre-check of a search from p: false when no match can exist;
  // lastStart is lowered to the last position where a match can begin.
  bool IsPreMatch(const char16_t* p, const char16_t*& lastStart) const;
  // Does one of the lead items match at p?
  bool IsLeadStrings(const char16_t* p) const;

  bool Attempt(const char16_t* q);
  bool Run(const TRENFAState* t, const char16_t* p);
  bool Backtrack(const TRENFAState*& t, const char16_t*& p);
  // keepChoices false: leave no way to give repetitions back.
  const TRENFAState* StepRepeat(const TRENFAState* t, const char16_t*& p, bool keepChoices = true);
  const TRENFAState* StepLoopEntry(const TRENFAState* t);
  const TRENFAState* StepLoopExit(const TRENFAState* t, const char16_t* p);
  const TRENFAState* StepLoopEnd(const TRENFAState* t);
  // The exit of a lazy run (TRELazyRun): takes the item up to the next
  // place where the rest of the pattern can begin, in one step.
  const TRENFAState* StepLazyRun(const TRENFAState* t, const char16_t*& p);
  // Atomic groups and look-around run their body on the same stack above a
  // SubMatch entry; the state's Frames holds the stack index of each open
  // one.
  const TRENFAState* OpenSubMatch(const TRENFAState* t, const char16_t* start,
                                  const char16_t* trial, int count);
  const TRENFAState* StepAtomic(const TRENFAState* t, const char16_t*& p);
  const TRENFAState* StepAhead(const TRENFAState* t, const char16_t* p);
  const TRENFAState* StepBehind(const TRENFAState* t, const char16_t*& p);
  // At the body's closing nkMatchEnd.
  const TRENFAState* CloseSubMatch(const TRENFAState* t, const char16_t*& p);
  // The body of the SubMatch on top of the stack has failed.
  bool SubMatchFailed(const TRENFAState*& t, const char16_t*& p);
  // Drops the stack down to and including index, undoing captures and loop
  // states on the way.
  void Unwind(int index);
  // Undoes what a Capture or Loop entry recorded (nothing for other kinds).
  void Restore(const TREBackTrackEntry& entry);
  // Verbs (REMatchVerb.cpp). What backtracking onto a verb entry does.
  enum class TREVerbOutcome { Continue, Resume, Fail };
  const TRENFAState* StepVerb(const TRENFAState* t, const char16_t* p);
  // Ends the innermost open look-around, or else the whole match, at p.
  const TRENFAState* StepAccept(const TRENFAState* t, const char16_t*& p);
  // Closes at p the groups open around an (*ACCEPT) (its group scope),
  // innermost first, up to but not including group stop.
  void CloseOpenGroups(int scope, int stop, const char16_t* p);
  void SetMark(int name, bool isMark, const char16_t* p);
  TREVerbOutcome VerbBacktracked(const TRENFAState*& t, const char16_t*& p);
  // (*THEN) backtracked onto: the next branch of its alternation, or the
  // failure of the subroutine call it lies in.
  TREVerbOutcome ThenBacktracked(int scope, const TRENFAState*& t, const char16_t*& p);
  // (*PRUNE), (*SKIP), (*COMMIT) backtracked onto: the attempt fails,
  // unless a negative look-around opened below stack index below holds the
  // verb, which then holds, or the verb lies in a subroutine call, which
  // then fails.
  TREVerbOutcome CutBacktracked(const char16_t* nextStart, const TRENFAState*& t,
                                const char16_t*& p, int below = INT_MAX);
  // The stack index of the latest (*MARK) of that name still looked for,
  // or -1.
  int FindMark(int name) const;

  // Subroutine calls and conditionals (REMatchCall.cpp).
  const TRENFAState* StepGoSub(const TRENFAState* t, const char16_t* p);
  const TRENFAState* ReturnFromCall();
  // The stack index of the Call entry of the call under way.
  int CallEntry() const;
  // Undoes a Call or Return entry.
  void UndoCallStep(const TREBackTrackEntry& entry);
  const TRENFAState* StepIfMatch(const TRENFAState* t, const char16_t* p);
  static const TRENFAState* ConditionBranch(const TRENFAState* open, bool yes);
  void GroupBegin(int group, const char16_t* p);
  void GroupEnd(int group, const char16_t* p);

  void PushResume(TREEntryKind kind, const TRENFAState* t, const char16_t* p);
  void PushAlternative(const TRENFAState* t, const char16_t* p);
  // Kept out of line: inlined at each of their uses they bloat the core
  // loop of Run and slow every pattern down.
  [[gnu::noinline]] void TrailCapture(int group);
  [[gnu::noinline]] void TrailLoop(int loop);
  bool Remember(const TRENFAState* t, const char16_t* p);
  // Counts one backtrack of the current attempt; raises EQuilRegExpRuntime
  // past kREBacktrackLimit.
  void CountBacktrack();

  const TREProgram& FProgram;
  const TRESearchPlan& FPlan;
  TRESearchState& FState;
  const TRENFAState* const FEntry;
  const bool FTracksMarks;  // does the pattern name any verb?
};
