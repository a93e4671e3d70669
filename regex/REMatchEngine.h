#pragma once

// The matcher: tries start positions one after another and walks the state
// graph from each with an explicit backtracking stack. Nothing recurses in
// C++ while matching, whatever the subject's length or the repetition
// counts.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "regex/REBackTrack.h"
#include "regex/REGoSub.h"
#include "regex/RELeadMap.h"
#include "regex/REOptimizeData.h"
#include "regex/REQuickSearch.h"

class TQuilRegExp;
class TRECode;
class TRELiteralCode;

// Where a search tries attempts.
enum TRELeadCharMode : std::uint8_t {
  lcmNone,          // every position
  lcmFirstLiteral,  // where the literal every match begins with occurs
  lcmSimple,        // the pattern is one literal: its first occurrence is the match
  lcmTextTop,       // only where the search begins
  lcmLineTop,       // where the search begins and after every line break
  lcmHasLead,       // where one of the lead items matches
  lcmMap,           // where the character passes the lead map
  lcmAnchor,        // a bounded distance before each occurrence of a literal
};

// What a search checks once before any attempt.
enum TREPreMatchMode : std::uint8_t {
  pmNone,
  pmTail,    // the literal every match ends with must occur
  pmExitst,  // the literal every match contains must occur
  pmBranch,  // one of the literals, one per alternative, must occur
};

// A lazy repetition of one single-character item whose loop exit runs as
// one step (StepLazyRun): the characters where what follows the loop can
// begin, with, for ".", the characters "." refuses.
struct TRELazyRun {
  TRELeadMap Stops;
  // The item is ".": every character the map passes over is one
  // repetition, so the run skips ahead with a scan of the map.
  bool AnyRun = false;
};

class TREMatchEngine {
 public:
  explicit TREMatchEngine(TQuilRegExp& owner) : FOwner(owner) {}
  // Takes in a freshly compiled state graph.
  void Prepare();
  // Searches from p to the end of the search range; on success group 0
  // holds the match.
  bool Match(const char16_t* p);
  // The simple repetitions of re's compiled pattern that run possessively,
  // written so or made so by OptimizeLoop; for tests.
  static int PossessiveRepeatCount(const TQuilRegExp& re);
  // The lazy repetitions of re's compiled pattern that run as lazy runs
  // (SetupLazyRuns); for tests.
  static int LazyRunCount(const TQuilRegExp& re);

  // Chooses the search strategies of the compiled pattern (REOptimize.cpp).
  // None of them changes which match a search finds; they only skip
  // attempts that cannot succeed.
  void Optimize();
  // Makes greedy simple repetitions possessive where giving back a
  // repetition could never let what follows match (REOptimizeLoop.cpp).
  void OptimizeLoop();
  // Marks the lazy repetitions of one single-character item whose way on
  // begins with characters that can be listed, and lists them
  // (REOptimizeLoop.cpp).
  void SetupLazyRuns();
  void SetupLeadStrings();
  void SetupPreMatchStrings();
  // The pre-check of a search from p: false when no match can exist;
  // lastStart is lowered to the last position where a match can begin.
  bool IsPreMatch(const char16_t* p, const char16_t*& lastStart);
  // Does one of the lead items match at p?
  bool IsLeadStrings(const char16_t* p) const;

  // Set during an attempt by a verb ((*SKIP), or the (*MARK) a (*SKIP:name)
  // looked for): after the attempt fails, the next one starts there (never
  // earlier than one character after the failed one's start). (*COMMIT)
  // sets it past the search end: no further attempt. Reset at the start of
  // every attempt.
  const char16_t* FNextStart = nullptr;
  // The group of the innermost call under way (0: the whole pattern), or -1.
  int CalledGroup() const;
  // Calls may nest this deep; a deeper nesting raises EQuilRegExpRuntime.
  static constexpr int kMaxCallDepth = 50000;

 private:
  friend struct TREOptimizeTesting;

  // The search loops of the start-position strategies (REMatchSearch.cpp).
  bool SearchEach(const char16_t* p, const char16_t* last);
  bool SearchLineTops(const char16_t* p, const char16_t* last);
  bool SearchOccurrences(const char16_t* p, const char16_t* last);
  bool MatchSimple(const char16_t* p);
  // Where the next attempt may begin after one at q failed.
  const char16_t* AfterFailure(const char16_t* q) const;
  // Adds the characters the transitions from t on can begin with to the
  // lead map; false when some of them cannot be listed.
  bool AddLeadChars(TRELeadMap& map, const TRENFAState* t, int depth);
  bool AddLeadChar(TRELeadMap& map, const TRENFAState* t, int depth);
  bool AddFirstChars(TRELeadMap& map, const TRECode* item);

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
  // SubMatch entry; FFrames holds the stack index of each open one.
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

  TQuilRegExp& FOwner;
  TREBackTrackStack FStack;
  std::vector<int> FFrames;
  TREMatchExplosionState FMemo;
  // Each capture and loop state is saved on the stack at most once between
  // two choice points: FGeneration counts choice points pushed and taken,
  // and a saved generation equal to it means "already saved".
  std::uint64_t FGeneration = 0;
  int FBacktracks = 0;  // backtracks of the current attempt
  std::vector<std::uint64_t> FCaptureSaved;
  std::vector<std::uint64_t> FLoopSaved;
  std::vector<TRECapture*> FCaptures;
  const TRENFAState* FEntry = nullptr;
  TRELeadCharMode FLeadCharMode = lcmNone;
  TREPreMatchMode FPreMatchMode = pmNone;
  TREOptimizeDataList FLeadStrings;
  TREQuickSearch FLeadSearch;
  TREQuickSearchCollection FPreMatchSearch;
  TRELeadMap FLeadMap;
  // The lead items are all literals: a position passing the map is tried
  // only where one of them matches.
  bool FLeadLiterals = false;
  int FLeadBackOff = 0;
  int FAnchorBackOff = 0;
  int FLastMark = -1;         // the last mark set in the current attempt
  bool FTracksMarks = false;  // does the pattern name any verb?
  TREGoSubStack FGoSub;
  // Per loop state item; used where the loop's exit is lkSimpleReluctant.
  std::vector<TRELazyRun> FLazyRuns;
};
