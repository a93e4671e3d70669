#pragma once

// The matcher: tries start positions one after another and walks the state
// graph from each with an explicit backtracking stack. Nothing recurses in
// C++ while matching, whatever the subject's length or the repetition
// counts.

#include <cstdint>
#include <string>
#include <vector>

#include "regex/REBackTrack.h"
#include "regex/REGoSub.h"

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
  // The group of the innermost call under way (0: the whole pattern), or -1.
  int CalledGroup() const;
  // Calls may nest this deep; a deeper nesting raises EQuilRegExpRuntime.
  static constexpr int kMaxCallDepth = 50000;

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
  // Subroutine calls and conditionals (REMatchCall.cpp).
  const TRENFAState* StepGoSub(const TRENFAState* t, const char16_t* p);
  const TRENFAState* ReturnFromCall();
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
  TREGoSubStack FGoSub;
};
