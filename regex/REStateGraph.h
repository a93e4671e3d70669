#pragma once

// The state graph: numbered states, each with a list of transitions that
// carry the pattern items. The graph builder (RENFA.cpp) writes it, the
// optimiser marks loops in it, the matcher walks it; once a program is
// built it is only read.

#include <deque>
#include <vector>

#include "regex/RETypes.h"

class TRECode;

// One transition. Transitions leaving the same state form a list through
// Next; the transition added last is first in the list and tried first.
struct TRENFAState {
  TRENFAKind Kind = nkNormal;
  const TRECode* Code = nullptr;
  int TransitTo = -1;
  TRENFAState* Next = nullptr;
  // Innermost enclosing group, or the group of a group transition, or the
  // group a call runs (0: the whole pattern).
  int GroupIndex = 0;
  int Min = 0;
  int Max = 0;
  TRELoopKind LoopKind = lkGreedy;
  // Loop entry: the loop's end state; loop exit: the loop's entry state;
  // opening of an atomic group, look-around or condition: its closing
  // state; call: the state where the called group's body begins; DEFINE:
  // the state after it.
  int ExtendTo = -1;
  bool InBranch = false;
  int LoopIndex = -1;

  // Derived once the graph is complete, for the matcher.
  const TRENFAState* TransitFirst = nullptr;  // first transition of TransitTo
  const TRENFAState* ExtendFirst = nullptr;   // first transition of ExtendTo
  // An item that must match where this transition is taken (null when none
  // is known); a cheap test that the transition can lead anywhere there.
  const TRECode* Probe = nullptr;
  int LoopLimit = 0;  // loop exit: the most iterations allowed
  // Index in the memo of tried backtracking restarts, or -1 when restarts
  // of this transition are not remembered (inside counted or possessive
  // loops, where their outcome depends on more than the position).
  int MemoIndex = -1;
  // Verbs: the index of their name in the program's mark names, or -1.
  int NameIndex = -1;
  // (*ACCEPT): the capturing groups around it, as an index into the state
  // list's group scopes (0: none).
  int GroupScope = 0;
  // (*THEN), and the way into each branch of an alternation holding one:
  // the alternation they belong to (-1: none).
  int ThenScope = -1;
};

class TREStateList {
 public:
  int AddState();
  // A new transition, put at the head of the state's list.
  TRENFAState* AddTransition(int from, TRENFAKind kind, int to);
  const TRENFAState* First(int state) const { return FFirst[state]; }
  int StateCount() const { return static_cast<int>(FFirst.size()); }
  // Every transition, in the order they were added.
  std::deque<TRENFAState>& Transitions() { return FTransitions; }
  const std::deque<TRENFAState>& Transitions() const { return FTransitions; }
  int MemoCount() const { return FMemoCount; }
  // A capturing group as it stands in the pattern, with the scope of the
  // group around it. Groups that a branch reset numbers alike stand in
  // scopes of their own, each with its own parent.
  struct TGroupScope {
    int Group = 0;
    int Parent = 0;
  };
  // Scope 0 is outside every group.
  const TGroupScope& GroupScope(int scope) const { return FGroupScopes[scope]; }
  // Does the graph hold a verb that cuts backtracking ((*PRUNE), (*SKIP),
  // (*THEN), (*COMMIT))? Start positions must then be tried one by one.
  bool HasCuttingVerb() const { return FHasCuttingVerb; }
  // Does the graph hold an (*ACCEPT)? A match may then end before the
  // items that follow it.
  bool HasAccept() const { return FHasAccept; }
  // Derives the matcher's fields of every transition. With calls, a
  // group's end may return to a call instead of going on, so probes do not
  // look past group ends.
  void Finish(bool hasCalls = false);

 private:
  std::vector<TRENFAState*> FFirst;
  std::deque<TRENFAState> FTransitions;
  std::vector<bool> FRemembered;
  int FMemoCount = 0;
  std::vector<TGroupScope> FGroupScopes{TGroupScope{}};
  bool FHasCuttingVerb = false;
  bool FHasAccept = false;

  friend class TRENFA;
};

// Least and greatest match length in characters (-1: no bound).
struct TREMatchLenStateRec {
  int Min = 0;
  int Max = 0;
};
