#pragma once

// The state of one search: the subject and the range searched, the
// captures, loop states and marks, and the matcher's scratch (the
// backtracking stack, the open sub-matches, the memo of tried restarts,
// the call stack). Each search owns one; the program it runs is only read,
// so searches with states of their own may share one program across
// threads. Code items read the subject, the captures and the call stack
// from it.

#include <cstdint>
#include <vector>

#include "regex/REBackTrack.h"
#include "regex/RECalloutData.h"
#include "regex/REGoSub.h"
#include "regex/REGroupData.h"

class TREGroupTable;

struct TRESearchState {
  // Sizes the captures and loop states for a program with these counts and
  // forgets every capture.
  void Prepare(int groups, int loops);
  // Every capture back to an empty one.
  void ResetCaptures();

  // Where the previous match ended, or the search start when there was none.
  const char16_t* PreviousMatchEnd() const { return MatchEnd != nullptr ? MatchEnd : SearchTop; }
  // The group of the innermost subroutine call under way (0: the whole
  // pattern), or -1 outside every call.
  int CalledGroup() const { return GoSub.Empty() ? -1 : GoSub.Top().Group; }

  // The whole subject and the range the search runs in.
  const char16_t* TextTop = nullptr;
  const char16_t* TextEnd = nullptr;
  const char16_t* SearchTop = nullptr;
  const char16_t* SearchEnd = nullptr;
  // The last match (null: none since the subject was set).
  const char16_t* MatchStart = nullptr;
  const char16_t* MatchEnd = nullptr;
  int AttemptPos = 0;  // 1-based start of the current attempt
  // The mark names in force and last reached in a failed attempt: indexes
  // in the program's mark names, or -1.
  int MarkIndex = -1;
  int ErrorIndex = -1;
  std::vector<TRECapture> Captures;  // one per group, group 0 the whole match
  std::vector<TRELoopStateItem> Loops;
  const TREGroupTable* Groups = nullptr;  // the groups of the program searched
  TRECalloutHandler Callout;              // empty: callouts never match

  // The matcher's scratch.
  TREBackTrackStack Stack;
  // The stack index of each open atomic group or look-around.
  std::vector<int> Frames;
  TREMatchExplosionState Memo;
  // Each capture and loop state is saved on the stack at most once between
  // two choice points: Generation counts choice points pushed and taken,
  // and a saved generation equal to it means "already saved".
  std::uint64_t Generation = 0;
  int Backtracks = 0;  // backtracks of the current attempt
  std::vector<std::uint64_t> CaptureSaved;
  std::vector<std::uint64_t> LoopSaved;
  TREGoSubStack GoSub;
  // Set during an attempt by a verb ((*SKIP), or the (*MARK) a (*SKIP:name)
  // looked for): after the attempt fails, the next one starts there (never
  // earlier than one character after the failed one's start). (*COMMIT)
  // sets it past the search end: no further attempt. Reset at the start of
  // every attempt.
  const char16_t* NextStart = nullptr;
  int LastMark = -1;  // the last mark set in the current attempt
};
