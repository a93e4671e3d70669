// The state graph's own operations: adding states and transitions, and
// deriving the fields the matcher reads (first transitions, memo indexes,
// probes) once the graph is complete.

#include "regex/REStateGraph.h"

#include "regex/RECode.h"

int TREStateList::AddState() {
  FFirst.push_back(nullptr);
  return static_cast<int>(FFirst.size()) - 1;
}

TRENFAState* TREStateList::AddTransition(int from, TRENFAKind kind, int to) {
  TRENFAState& state = FTransitions.emplace_back();
  state.Kind = kind;
  state.TransitTo = to;
  state.Next = FFirst[from];
  FFirst[from] = &state;
  return &state;
}

namespace {

// The item that must match where t is taken, looking through transitions
// that take no text and have no alternatives (look-arounds too, unless
// throughLookArounds is false: a verb in one may end the search before the
// item after it is ever tried; group ends too, unless hasCalls: a group's
// end may then return to a call instead of going on).
const TRECode* ProbeFrom(const TRENFAState* t, bool throughLookArounds, bool hasCalls) {
  // A zero-width item keeps the position, so the item after it must match
  // there too; that item is the sharper test, the zero-width one the
  // fallback.
  const TRECode* fallback = nullptr;
  for (int steps = 0; t != nullptr && steps < 64; ++steps) {
    switch (t->Kind) {
      case nkNormal:
        if (dynamic_cast<const TREZeroWidthCode*>(t->Code) != nullptr) {
          if (fallback == nullptr) fallback = t->Code;
          t = t->TransitFirst;
          if (t != nullptr && t->Next != nullptr) return fallback;
          break;
        }
        [[fallthrough]];
      case nkChar:
      case nkPlus:
        // An item that reads the captures may see them change before the
        // transition is taken (a group closing first).
        return t->Code->DependsOnCaptures() ? fallback : t->Code;
      case nkBound:
        return t->Min > 0 && !t->Code->DependsOnCaptures() ? t->Code : fallback;
      case nkGroupEnd:
        if (hasCalls) return fallback;
        [[fallthrough]];
      case nkEmpty:
      case nkGroupBegin:
        t = t->TransitFirst;
        if (t != nullptr && t->Next != nullptr) return fallback;
        break;
      case nkAheadMatch:
      case nkAheadNoMatch:
      case nkBehindMatch:
      case nkBehindNoMatch:
        // A look-around keeps the position: what follows it must match here.
        if (!throughLookArounds) return fallback;
        t = t->ExtendFirst->TransitFirst;
        if (t != nullptr && t->Next != nullptr) return fallback;
        break;
      default:
        return fallback;
    }
  }
  return fallback;
}

}  // namespace

void TREStateList::Finish(bool hasCalls) {
  FMemoCount = 0;
  for (std::size_t i = 0; i < FTransitions.size(); ++i) {
    TRENFAState& t = FTransitions[i];
    t.TransitFirst = t.TransitTo >= 0 ? FFirst[t.TransitTo] : nullptr;
    t.ExtendFirst = t.ExtendTo >= 0 ? FFirst[t.ExtendTo] : nullptr;
    t.MemoIndex = FRemembered[i] ? FMemoCount++ : -1;
  }
  for (TRENFAState& t : FTransitions) t.Probe = ProbeFrom(&t, !FHasCuttingVerb, hasCalls);
}
