/*
 * Backs the test hooks: one process-wide flag that compiles read, and read-outs of a compiled
 * pattern's lead and pre-check modes.
 */
#include "regex/REOptimizeTesting.h"

#include "regex/QuilRegExpW.h"

bool& TREOptimizeTesting::Disabled() {
  // One static flag shared by every caller.
  static bool disabled = false;
  return disabled;
}

TRELeadCharMode TREOptimizeTesting::LeadMode(const TQuilRegExp& regExp) {
  return regExp.FMatchEngine->FLeadCharMode;
}

TREPreMatchMode TREOptimizeTesting::PreMatchMode(const TQuilRegExp& regExp) {
  return regExp.FMatchEngine->FPreMatchMode;
}
