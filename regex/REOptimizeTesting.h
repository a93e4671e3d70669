#pragma once

// Test support, not part of the engine's interface: a switch that makes
// every compile choose no search strategy (every position tried, no
// pre-check, no automatic possessive repetitions), so that tests can
// compare results with and without them, and a view of what a compiled
// pattern was given.

#include "regex/REMatchEngine.h"

class TQuilRegExp;

struct TREOptimizeTesting {
  // Read at each compile.
  static bool& Disabled();
  // The strategies of the compiled pattern (compile first).
  static TRELeadCharMode LeadMode(const TQuilRegExp& regExp);
  static TREPreMatchMode PreMatchMode(const TQuilRegExp& regExp);
};
