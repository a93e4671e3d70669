#pragma once

// The graph builder: takes the code tree and generates the state graph
// (REStateGraph.h) with its entry and exit states, loop count and match
// lengths, and the search-acceleration data the optimiser chooses from.

#include <vector>

#include "regex/REStateGraph.h"

struct TREProgram;
class TREOptimizeCollector;
class TRECode;
class TREBinCode;

class TRENFA {
 public:
  explicit TRENFA(TREProgram& program) : FProgram(program) {}
  // Builds the program's state graph, entry and exit states, loop count,
  // match lengths and acceleration data from its code tree.
  void Build();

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

  TREProgram& FProgram;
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
