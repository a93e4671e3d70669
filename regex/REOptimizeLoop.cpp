// Automatic possessive repetitions: takes the finished state graph and
// turns each greedy simple repetition ("*", "+", "{m,n}" of one item)
// possessive when no way on from it can begin with a character the item
// takes. Giving a repetition back would then only place what follows on
// such a character, where it fails at once, so the search leaves no
// backtracking entries for the repetition and finds the same matches.
// Lazy runs: marks the exit of each lazy repetition of one single-character
// item (".*?", "[^<]+?") lkSimpleReluctant and lists the characters where
// the pattern's way on from it can begin, so that the matcher runs over
// the characters in between in one step.

#include "regex/RECharUtil.h"
#include "regex/RECode.h"
#include "regex/REOptimizer.h"
#include "regex/REProgram.h"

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
// boundaries, empty steps and into loops) refuse to begin on a character that item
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
      // Entering a loop leads to its exit and the first transitions of its
      // body, all listed at its body's state; the exit leads past the loop.
      case nkLoop:
      case nkLoopExit:
        if (!NothingFollowsInto(item, t->TransitFirst, facts, depth + 1)) return false;
        break;
      default:
        return false;
    }
  }
  return true;
}

// The one-item body of a lazy loop with exit t that takes exactly one
// character each iteration, or null.
const TRENFAState* SingleCharBody(const TRENFAState& t) {
  const TRENFAState* body = t.Next;
  if (body == nullptr || body->Next != nullptr) return nullptr;
  if (body->Kind != nkChar && body->Kind != nkNormal) return nullptr;
  if (body->Code->GetCharLength() != 1 || body->Code->DependsOnCaptures()) return nullptr;
  const TRENFAState* end = body->TransitFirst;
  if (end == nullptr || end->Kind != nkLoopEnd || end->Next != nullptr ||
      end->LoopIndex != t.LoopIndex)
    return nullptr;
  return body;
}

// The first transitions of what follows a loop exit, past group ends and
// empty steps that are the only way on.
const TRENFAState* WayOn(const TRENFAState* t) {
  constexpr int kMaxSkips = 32;
  for (int i = 0; i < kMaxSkips && t != nullptr && t->Next == nullptr; ++i) {
    if (t->Kind != nkGroupEnd && t->Kind != nkEmpty) return t;
    t = t->TransitFirst;
  }
  return t;
}

}  // namespace

void TREOptimizer::SetupLazyRuns() {
  TREStateList& states = FProgram.States;
  if (FactsOf(states).HasCalls) return;
  for (TRENFAState& t : states.Transitions()) {
    if (t.Kind != nkLoopExit || t.LoopKind != lkReluctant) continue;
    const TRENFAState* body = SingleCharBody(t);
    if (body == nullptr) continue;
    TRELazyRun run;
    if (!AddLeadChars(run.Stops, WayOn(t.TransitFirst), 0)) continue;
    if (const auto* any = dynamic_cast<const TREAnyCharCode*>(body->Code)) {
      run.AnyRun = true;
      if (!any->IsSingleLine()) {
        for (char16_t c : kRELineBreaks) run.Stops.AddUnit(c);
      }
    }
    run.Stops.Finish();
    if (FPlan.LazyRuns.empty()) FPlan.LazyRuns.resize(FProgram.LoopCount);
    FPlan.LazyRuns[t.LoopIndex] = std::move(run);
    t.LoopKind = lkSimpleReluctant;
  }
}

void TREOptimizer::OptimizeLoop() {
  TREStateList& states = FProgram.States;
  const TGraphFacts facts = FactsOf(states);
  for (TRENFAState& t : states.Transitions()) {
    if (!IsSimpleRepeat(t.Kind)) continue;
    if (t.LoopKind != lkGreedy && t.LoopKind != lkAny && t.LoopKind != lkCombiningSequence)
      continue;
    if (NothingFollowsInto(t.Code, t.TransitFirst, facts)) t.LoopKind = lkPossessive;
  }
}

int REPossessiveRepeatCount(const TREProgram& program) {
  int count = 0;
  for (const TRENFAState& t : program.States.Transitions()) {
    if (IsSimpleRepeat(t.Kind) && t.LoopKind == lkPossessive) ++count;
  }
  return count;
}

int RELazyRunCount(const TREProgram& program) {
  int count = 0;
  for (const TRENFAState& t : program.States.Transitions()) {
    if (t.Kind == nkLoopExit && t.LoopKind == lkSimpleReluctant) ++count;
  }
  return count;
}
