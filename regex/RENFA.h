#pragma once

// The state graph: numbered states, each with a list of transitions that
// carry the pattern items, generated from the code tree.

#include <deque>
#include <vector>

#include "regex/RETypes.h"

class TQuilRegExp;
class TREOptimizeCollector;
class TRECode;
class TREBinCode;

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
  // Verbs: the index of their name in the owner's mark names, or -1.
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

// Iteration state of one general loop.
struct TRELoopStateItem {
  int Count = 0;
  const char16_t* LastP = nullptr;  // where the current iteration began
  int Barrier = -1;                 // possessive loop: stack index of its barrier entry
};

class TRELoopStateList {
 public:
  int Add() {
    FItems.emplace_back();
    return static_cast<int>(FItems.size()) - 1;
  }
  TRELoopStateItem& operator[](int index) { return FItems[index]; }
  int Count() const { return static_cast<int>(FItems.size()); }

 private:
  std::vector<TRELoopStateItem> FItems;
};

// Least and greatest match length in characters (-1: no bound).
struct TREMatchLenStateRec {
  int Min = 0;
  int Max = 0;
};

class TRENFA {
 public:
  explicit TRENFA(TQuilRegExp& owner) : FOwner(owner) {}
  // Builds the owner's state list, entry and exit states, loop states and
  // match lengths from the code tree.
  void Build(const TRECode* root);

 private:
  struct TContext {
    int GroupIndex = 0;
    int GroupScope = 0;  // index into the state list's group scopes
    bool InBranch = false;
    bool Unremembered = false;
    bool InBehind = false;  // inside a look-behind body
    int ThenScope = -1;     // the innermost alternation holding a (*THEN), or -1
  };

  // Generates node between from and to, with the search-acceleration
  // collector following along.
  TREMatchLenStateRec Generate(const TRECode* node, int from, int to, TContext context);
  TREMatchLenStateRec GenerateNode(const TRECode* node, int from, int to, TContext context);
  TREMatchLenStateRec GenerateLeaf(const TRECode* node, int from, int to, TContext context);
  // Atomic groups and look-around: an opening transition, the body and a
  // closing nkMatchEnd.
  TREMatchLenStateRec GenerateSubMatch(const TREBinCode* bin, int from, int to, TContext context);
  TRENFAState* Add(int from, TRENFAKind kind, int to, const TContext& context);
  // Verbs and callouts (RENFAVerb.cpp).
  TREMatchLenStateRec GenerateVerb(const TREBinCode* bin, int from, int to, TContext context);
  TREMatchLenStateRec GenerateCallout(const TRECode* node, int from, int to, TContext context);
  // An alternation with a (*THEN) of its own: each branch behind an
  // nkEmpty of the alternation's scope, and a last branch that fails, so
  // that a (*THEN) finds the next branch, or the end of the branches, on
  // the backtracking stack.
  TREMatchLenStateRec GenerateThenUnion(const std::vector<const TRECode*>& branches, int from,
                                        int to, TContext context);
  // Does an alternation (its branches) hold a (*THEN) of its own, not one
  // of a nested alternation or look-around?
  static bool HoldsThen(const std::vector<const TRECode*>& branches);
  // The match lengths of node's tree, recording each group's on the way.
  TREMatchLenStateRec Measure(const TRECode* node);
  // Links each named group to a group of the same name that is its next
  // alternative.
  void LinkDuplicateNames();
  // Subroutine calls, conditionals and DEFINE (end of RENFA.cpp).
  TREMatchLenStateRec GenerateCall(const TREBinCode* bin, int from, int to, TContext context);
  TREMatchLenStateRec GenerateConditional(const TREBinCode* bin, int from, int to,
                                          TContext context);
  TREMatchLenStateRec GenerateDefine(const TREBinCode* bin, int from, int to, TContext context);
  // Points every call at the body of the group it runs.
  void LinkCalls();
  // Measures every group once, for calls and look-behind bodies.
  void EnsureGroupLengths();

  TQuilRegExp& FOwner;
  TREStateList* FStates = nullptr;
  const TRECode* FRoot = nullptr;
  bool FHasReference = false;
  // Verbs that cut the stack ((*PRUNE), (*SKIP), (*THEN), (*COMMIT)) and
  // callouts (whose handler may answer differently each time): a restart's
  // outcome then depends on more than the position.
  bool FHasBacktrackControl = false;
  int FThenScopes = 0;
  // A call's outcome depends on the call stack and what the caller
  // captured, not on the position alone: nothing is remembered then.
  bool FHasGoSub = false;
  std::vector<TRENFAState*> FCalls;
  TREMatchLenStateRec FRootLength;                 // with every call counted as 0 to unbounded
  std::vector<TREMatchLenStateRec> FGroupLengths;  // filled on first need
  std::vector<const TRENFAState*> FGroupBegins;
  TREOptimizeCollector* FCollector = nullptr;
};
