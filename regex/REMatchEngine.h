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

class TQuilRegExp;
class TRECode;
class TRELiteralCode;

class TREMatchEngine {
 public:
  explicit TREMatchEngine(TQuilRegExp& owner) : FOwner(owner) {}
  // Takes in a freshly compiled state graph.
  void Prepare();
  // Searches from p to the end of the search range; on success group 0
  // holds the match.
  bool Match(const char16_t* p);

  // Set during an attempt by a verb ((*SKIP), or the (*MARK) a (*SKIP:name)
  // looked for): after the attempt fails, the next one starts there (never
  // earlier than one character after the failed one's start). (*COMMIT)
  // sets it past the search end: no further attempt. Reset at the start of
  // every attempt.
  const char16_t* FNextStart = nullptr;

 private:
  // What a match must begin with or contain, found once per compile; none
  // of it changes which match is found, it only skips hopeless work.
  struct TLiteralScan {
    const TRELiteralCode* Literal = nullptr;
    std::u16string Units;  // the code units its text can begin with in the subject
  };

  bool Attempt(const char16_t* q);
  bool Run(const TRENFAState* t, const char16_t* p);
  bool Backtrack(const TRENFAState*& t, const char16_t*& p);
  // keepChoices false: leave no way to give repetitions back.
  const TRENFAState* StepRepeat(const TRENFAState* t, const char16_t*& p, bool keepChoices = true);
  const TRENFAState* StepLoopEntry(const TRENFAState* t);
  const TRENFAState* StepLoopExit(const TRENFAState* t, const char16_t* p);
  const TRENFAState* StepLoopEnd(const TRENFAState* t);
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
  // Closes at p the groups open around group from, innermost first, up to
  // but not including group stop. (*ACCEPT) uses it, and so can a return
  // from a subroutine call.
  void CloseOpenGroups(int from, int stop, const char16_t* p);
  void SetMark(int name, bool isMark, const char16_t* p);
  TREVerbOutcome VerbBacktracked(const TRENFAState*& t, const char16_t*& p);
  // (*THEN) backtracked onto: the next branch of its alternation.
  TREVerbOutcome ThenBacktracked(int scope, const TRENFAState*& t, const char16_t*& p);
  // (*PRUNE), (*SKIP), (*COMMIT) backtracked onto: the attempt fails,
  // unless a negative look-around opened below stack index below holds the
  // verb, which then holds.
  TREVerbOutcome CutBacktracked(const char16_t* nextStart, const TRENFAState*& t,
                                const char16_t*& p, int below = INT_MAX);
  // The stack index of the latest (*MARK) of that name still looked for,
  // or -1.
  int FindMark(int name) const;

  void GroupBegin(int group, const char16_t* p);
  void GroupEnd(int group, const char16_t* p);

  void PushResume(TREEntryKind kind, const TRENFAState* t, const char16_t* p);
  void PushAlternative(const TRENFAState* t, const char16_t* p);
  void TrailCapture(int group);
  void TrailLoop(int loop);
  bool Remember(const TRENFAState* t, const char16_t* p);
  bool Contains(const TLiteralScan& scan, const char16_t* p, const char16_t* end) const;

  TQuilRegExp& FOwner;
  TREBackTrackStack FStack;
  std::vector<int> FFrames;
  TREMatchExplosionState FMemo;
  // Each capture and loop state is saved on the stack at most once between
  // two choice points: FGeneration counts choice points pushed and taken,
  // and a saved generation equal to it means "already saved".
  std::uint64_t FGeneration = 0;
  std::vector<std::uint64_t> FCaptureSaved;
  std::vector<std::uint64_t> FLoopSaved;
  std::vector<TRECapture*> FCaptures;
  const TRENFAState* FEntry = nullptr;
  const TRECode* FEntryProbe = nullptr;
  TLiteralScan FLead;
  TLiteralScan FRequired;
  int FLastMark = -1;         // the last mark set in the current attempt
  bool FTracksMarks = false;  // does the pattern name any verb?
};
