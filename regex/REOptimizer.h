#pragma once

// The optimiser: a pass over a freshly built program. It takes the state
// graph and the acceleration data gathered with it, makes greedy simple
// repetitions possessive where giving back could never help, marks the
// lazy repetitions that run as one step, and writes the search plan (lead
// mode, pre-check, lead map, literal searchers, lazy-run maps) into the
// program. None of it changes which match a search finds.

#include "regex/RESearchPlan.h"

struct TREProgram;
struct TRENFAState;
class TRECode;
class TRELeadMap;

class TREOptimizer {
 public:
  TREOptimizer(TREProgram& program, TREOptimizeOptions options);
  void Run();

 private:
  // Makes greedy simple repetitions possessive where giving back a
  // repetition could never let what follows match (REOptimizeLoop.cpp).
  void OptimizeLoop();
  // Marks the lazy repetitions of one single-character item whose way on
  // begins with characters that can be listed, and lists them
  // (REOptimizeLoop.cpp).
  void SetupLazyRuns();
  void SetupLeadStrings();
  void SetupPreMatchStrings();
  // Adds the characters the transitions from t on can begin with to the
  // lead map; false when some of them cannot be listed.
  bool AddLeadChars(TRELeadMap& map, const TRENFAState* t, int depth);
  bool AddLeadChar(TRELeadMap& map, const TRENFAState* t, int depth);
  bool AddFirstChars(TRELeadMap& map, const TRECode* item);

  TREProgram& FProgram;
  TRESearchPlan& FPlan;
  TREOptimizeOptions FOptions;
};

// The simple repetitions of a program that run possessively, written so or
// made so by the optimiser; for tests.
int REPossessiveRepeatCount(const TREProgram& program);
// The lazy repetitions of a program that run as lazy runs; for tests.
int RELazyRunCount(const TREProgram& program);
