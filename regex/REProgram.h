#pragma once

// A compiled pattern: everything the stages produce from a pattern and its
// options. The lexer and parser give the code tree, the groups and the
// mark names; the graph builder gives the state graph, its entry and exit
// states, the loop count, the match lengths and the data the optimiser
// chooses from; the optimiser gives the search plan and marks loops in the
// graph (RECompiler.h runs them). Once built, the program is immutable: the matcher only
// reads it, and the search state of each search holds everything that
// changes, so one program may serve searches on several threads at once.

#include <memory>
#include <string>
#include <vector>

#include "regex/REGroupTable.h"
#include "regex/REOptimizeData.h"
#include "regex/REOptions.h"
#include "regex/RESearchPlan.h"
#include "regex/REStateGraph.h"

class TRECode;
class TREBinCode;

struct TREProgram {
  TREProgram();
  ~TREProgram();
  TREProgram(const TREProgram&) = delete;
  TREProgram& operator=(const TREProgram&) = delete;

  // The first transitions of the entry state, where every attempt begins.
  const TRENFAState* Entry() const { return States.First(EntryState); }

  std::u16string Expression;
  // The options given, as changed by inline options outside every group.
  TREOptions Options;
  // The code tree: Root, its inner nodes (BinCodes) and its items (Codes).
  // The graph's transitions carry the items.
  const TRECode* Root = nullptr;
  std::vector<std::unique_ptr<TRECode>> Codes;
  std::vector<std::unique_ptr<TREBinCode>> BinCodes;
  TREGroupTable Groups;
  // Every name given to a verb, once; verbs and the mark indexes of a
  // search refer to it by index.
  std::vector<std::u16string> MarkNames;
  TREStateList States;
  int EntryState = -1;
  int ExitState = -1;
  int LoopCount = 0;  // general loops, each with a loop state in a search
  // Least and greatest match length in characters (-1: no bound).
  int MinMatchLength = 0;
  int MaxMatchLength = 0;
  // What the search strategies are chosen from, gathered with the state
  // graph, and the greatest alternative number in it.
  TREOptimizeDataCollection OptimizeData;
  int MaxBranch = 0;
  TRESearchPlan Plan;
};
