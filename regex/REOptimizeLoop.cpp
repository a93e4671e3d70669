// Automatic possessive repetitions: takes the finished state graph and
// turns each greedy simple repetition ("*", "+", "{m,n}" of one item)
// possessive when no way on from it can begin with a character the item
// takes. Giving a repetition back would then only place what follows on
// such a character, where it fails at once, so the search leaves no
// backtracking entries for the repetition and finds the same matches.

#include "regex/QuilRegExpW.h"
#include "regex/RECode.h"
#include "regex/REMatchEngine.h"
#include "regex/RENFA.h"

namespace {

// What the whole graph holds that makes a way on depend on more than the
// text: items that read the captures (back-references, conditions),
// subroutine calls (the end of a called group or of the pattern returns
// into the caller), callouts.
struct TGraphFacts {
  bool ReadsCaptures = false;
  bool HasCalls = false;
};

TGraphFacts FactsOf(const TREStateList& states) {
  TGraphFacts facts;
  for (const TRENFAState& t : states.Transitions()) {
    if (t.Code != nullptr && t.Code->DependsOnCaptures()) facts.ReadsCaptures = true;
    switch (t.Kind) {
      case nkIfMatch:
      case nkIfThen:
      case nkCallout:
        facts.ReadsCaptures = true;
        break;
      case nkGoSub:
        facts.HasCalls = true;
        break;
      default:
        break;
    }
  }
  return facts;
}

bool IsSimpleRepeat(TRENFAKind kind) {
  return kind == nkStar || kind == nkPlus || kind == nkBound;
}

// Does every transition from t on (t and its alternatives, through group
// boundaries and empty steps) refuse to begin on a character that item
// takes? Anything but a plain item, a repetition that must take its item at
// least once, or the pattern's end counts as a no.
bool NothingFollowsInto(const TRECode* item, const TRENFAState* t, const TGraphFacts& facts,
                        int depth = 0) {
  constexpr int kMaxDepth = 32;
  if (depth > kMaxDepth) return false;
  for (; t != nullptr; t = t->Next) {
    switch (t->Kind) {
      case nkChar:
      case nkNormal:
      case nkPlus:
        if (item->IsOverlap(t->Code)) return false;
        break;
      case nkBound:
        if (t->Min < 1 || item->IsOverlap(t->Code)) return false;
        break;
      case nkEnd:
        if (facts.HasCalls) return false;
        break;
      case nkGroupEnd:
        if (facts.ReadsCaptures || facts.HasCalls) return false;
        [[fallthrough]];
      case nkGroupBegin:
      case nkEmpty:
        if (!NothingFollowsInto(item, t->TransitFirst, facts, depth + 1)) return false;
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

void TREMatchEngine::OptimizeLoop() {
  TREStateList& states = *FOwner.FStateList;
  const TGraphFacts facts = FactsOf(states);
  for (TRENFAState& t : states.Transitions()) {
    if (!IsSimpleRepeat(t.Kind)) continue;
    if (t.LoopKind != lkGreedy && t.LoopKind != lkAny && t.LoopKind != lkCombiningSequence)
      continue;
    if (NothingFollowsInto(t.Code, t.TransitFirst, facts)) t.LoopKind = lkPossessive;
  }
}

int TREMatchEngine::PossessiveRepeatCount(const TQuilRegExp& re) {
  int count = 0;
  if (re.FStateList == nullptr) return count;
  for (const TRENFAState& t : re.FStateList->Transitions()) {
    if (IsSimpleRepeat(t.Kind) && t.LoopKind == lkPossessive) ++count;
  }
  return count;
}
