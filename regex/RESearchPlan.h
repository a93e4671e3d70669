#pragma once

// What the optimiser finds out about a program for its searches: where a
// search tries attempts (the lead mode and what it needs: a literal
// searcher, the lead items, the lead map, back-offs), what it checks once
// before any attempt (the pre-check and its literal searchers), and the
// lazy repetitions that run as one step (the lazy-run maps). None of it
// changes which match a search finds; it only skips attempts that cannot
// succeed.

#include <cstdint>
#include <vector>

#include "regex/RELeadMap.h"
#include "regex/REOptimizeData.h"
#include "regex/REQuickSearch.h"

// Where a search tries attempts.
enum TRELeadCharMode : std::uint8_t {
  lcmNone,          // every position
  lcmFirstLiteral,  // where the literal every match begins with occurs
  lcmSimple,        // the pattern is one literal: its first occurrence is the match
  lcmTextTop,       // only where the search begins
  lcmLineTop,       // where the search begins and after every line break
  lcmHasLead,       // where one of the lead items matches
  lcmMap,           // where the character passes the lead map
  lcmAnchor,        // a bounded distance before each occurrence of a literal
};

// What a search checks once before any attempt.
enum TREPreMatchMode : std::uint8_t {
  pmNone,
  pmTail,    // the literal every match ends with must occur
  pmExitst,  // the literal every match contains must occur
  pmBranch,  // one of the literals, one per alternative, must occur
};

// A lazy repetition of one single-character item whose loop exit runs as
// one step (the matcher's StepLazyRun): the characters where what follows
// the loop can begin, with, for ".", the characters "." refuses.
struct TRELazyRun {
  TRELeadMap Stops;
  // The item is ".": every character the map passes over is one
  // repetition, so the run skips ahead with a scan of the map.
  bool AnyRun = false;
};

// How the optimiser runs.
struct TREOptimizeOptions {
  // False: no strategy at all (every position tried, no pre-check, no
  // repetition made possessive, no lazy run), so that tests can compare
  // results with and without them.
  bool Strategies = true;
};

struct TRESearchPlan {
  TRELeadCharMode LeadMode = lcmNone;
  TREPreMatchMode PreMatchMode = pmNone;
  TREOptimizeDataList LeadStrings;
  TREQuickSearch LeadSearch;
  TREQuickSearchCollection PreMatchSearch;
  TRELeadMap LeadMap;
  // The lead items are all literals: a position passing the map is tried
  // only where one of them matches.
  bool LeadLiterals = false;
  int LeadBackOff = 0;
  int AnchorBackOff = 0;
  // Per loop state; used where the loop's exit is lkSimpleReluctant.
  std::vector<TRELazyRun> LazyRuns;
};
