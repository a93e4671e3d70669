// The graph builder: takes the code tree of a program and gives its state
// graph (one or more transitions per node, from an entry state to an exit
// state), the least and greatest match length, the loop count and the
// acceleration data gathered on the way. Groups, calls, conditionals and
// DEFINE are here; verbs and callouts in RENFAVerb.cpp.

#include "regex/RENFA.h"

#include <algorithm>

#include "regex/REBinCode.h"
#include "regex/RECallout.h"
#include "regex/REErrors.h"
#include "regex/RELex.h"
#include "regex/REOptimizeData.h"
#include "regex/REProgram.h"
#include "regex/REReference.h"

namespace {

constexpr int kLengthCap = 1 << 28;

int Saturate(long long value) {
  return static_cast<int>(std::min<long long>(value, kLengthCap));
}

int AddMax(int a, int b) {
  return a < 0 || b < 0 ? -1 : Saturate(static_cast<long long>(a) + b);
}

// A repetition of min to max (kREOpenBound: open) of an item of length
// body.
TREMatchLenStateRec Repeat(TREMatchLenStateRec body, int min, int max) {
  TREMatchLenStateRec result;
  result.Min = Saturate(static_cast<long long>(body.Min) * min);
  result.Max =
      (max == kREOpenBound || body.Max < 0) ? -1 : Saturate(static_cast<long long>(body.Max) * max);
  return result;
}

TREMatchLenStateRec Either(TREMatchLenStateRec a, TREMatchLenStateRec b) {
  return {std::min(a.Min, b.Min), (a.Max < 0 || b.Max < 0) ? -1 : std::max(a.Max, b.Max)};
}

TREMatchLenStateRec Then(TREMatchLenStateRec a, TREMatchLenStateRec b) {
  return {Saturate(static_cast<long long>(a.Min) + b.Min), AddMax(a.Max, b.Max)};
}

TREMatchLenStateRec ItemLength(const TRECode* item) {
  const int length = item->GetCharLength();
  return length < 0 ? TREMatchLenStateRec{0, -1} : TREMatchLenStateRec{length, length};
}

TRENFAKind SubMatchKind(TREOperator op) {
  switch (op) {
    case opAheadMatch:
      return nkAheadMatch;
    case opAheadNoMatch:
      return nkAheadNoMatch;
    case opBehindMatch:
      return nkBehindMatch;
    case opBehindNoMatch:
      return nkBehindNoMatch;
    default:
      return nkSuspend;
  }
}

}  // namespace

TRENFAState* TRENFA::Add(int from, TRENFAKind kind, int to, const TContext& context) {
  TRENFAState* t = FStates->AddTransition(from, kind, to);
  t->GroupIndex = context.GroupIndex;
  t->InBranch = context.InBranch;
  FStates->FRemembered.push_back(!context.Unremembered);
  return t;
}

void TRENFA::Build() {
  const TRECode* root = FProgram.Root;
  FStates = &FProgram.States;
  FProgram.EntryState = FStates->AddState();
  FProgram.ExitState = FStates->AddState();
  Add(FProgram.ExitState, nkEnd, -1, TContext{});
  FRoot = root;
  FGroupBegins.assign(FProgram.Groups.Count(), nullptr);
  TREOptimizeCollector collector(FProgram.OptimizeData, FProgram.MaxBranch);
  collector.Begin(FProgram.EntryState, FProgram.ExitState);
  FCollector = &collector;
  const TREMatchLenStateRec length =
      Generate(root, FProgram.EntryState, FProgram.ExitState, TContext{});
  FCollector = nullptr;
  // (*ACCEPT) ends a match wherever it stands.
  FProgram.MinMatchLength = FStates->FHasAccept ? 0 : length.Min;
  FProgram.MaxMatchLength = FStates->FHasAccept ? -1 : length.Max;
  // Whether a restart fails depends on the captures once a back-reference
  // reads them, not on the position alone: nothing is remembered then.
  if (FHasReference || FHasBacktrackControl || FHasGoSub)
    FStates->FRemembered.assign(FStates->FRemembered.size(), false);
  LinkCalls();
  FStates->Finish(FHasGoSub);
  LinkDuplicateNames();
}

void TRENFA::LinkDuplicateNames() {
  TREGroupTable& groups = FProgram.Groups;
  for (int g = 1; g < groups.Count(); ++g) {
    const TRENFAState* begin = FGroupBegins[g];
    if (begin == nullptr || groups[g].Name.empty()) continue;
    // Past the other alternatives of a branch reset that open the same group.
    const TRENFAState* next = begin->Next;
    while (next != nullptr && next->Kind == nkGroupBegin && next->GroupIndex == g)
      next = next->Next;
    if (next == nullptr || next->Kind != nkGroupBegin || next->GroupIndex <= g) continue;
    if (groups[next->GroupIndex].Name == groups[g].Name) groups[g].Link = next->GroupIndex;
  }
}

TREMatchLenStateRec TRENFA::Measure(const TRECode* node) {
  const auto* bin = dynamic_cast<const TREBinCode*>(node);
  if (bin == nullptr) return ItemLength(node);
  switch (bin->Operator) {
    case opConcat: {
      TREMatchLenStateRec total;
      for (const TRECode* item : REOperands(bin)) total = Then(total, Measure(item));
      return total;
    }
    case opUnion: {
      TREMatchLenStateRec result{kLengthCap, 0};
      for (const TRECode* branch : REOperands(bin)) result = Either(result, Measure(branch));
      return result;
    }
    case opGroup: {
      const TREMatchLenStateRec result = Measure(bin->Left);
      TREMatchLenStateRec& group = FGroupLengths[bin->GroupIndex];
      // A number shared by branch reset alternatives takes either length.
      group = group.Min < 0 ? result : Either(group, result);
      return result;
    }
    case opStar:
    case opPlus:
      return Repeat(ItemLength(bin->Left), bin->Min, kREOpenBound);
    case opBound:
      return Repeat(ItemLength(bin->Left), bin->Min, bin->Max);
    case opLoop:
      return Repeat(Measure(bin->Left), bin->Min, bin->Max);
    case opNoBackTrack:
      return Measure(bin->Left);
    case opAheadMatch:
    case opAheadNoMatch:
    case opBehindMatch:
    case opBehindNoMatch:
      Measure(bin->Left);
      return {};
    case opGoSub:
      return {0, -1};
    case opIfMatch: {
      if (bin->Left != nullptr) Measure(bin->Left);
      const auto* branches = static_cast<const TREBinCode*>(bin->Right);
      const TREMatchLenStateRec yes = Measure(branches->Left);
      return Either(yes,
                    branches->Right != nullptr ? Measure(branches->Right) : TREMatchLenStateRec{});
    }
    case opDefine:
      Measure(static_cast<const TREBinCode*>(bin->Left)->Left);
      return {};
    default:
      return {};
  }
}

TREMatchLenStateRec TRENFA::GenerateLeaf(const TRECode* node, int from, int to, TContext context) {
  if (dynamic_cast<const TRECalloutCode*>(node) != nullptr)
    return GenerateCallout(node, from, to, context);
  const bool literal = dynamic_cast<const TRELiteralCode*>(node) != nullptr;
  Add(from, literal ? nkChar : nkNormal, to, context)->Code = node;
  if (node->DependsOnCaptures()) FHasReference = true;
  const auto* reference = dynamic_cast<const TREReferenceCode*>(node);
  if (reference == nullptr) return ItemLength(node);
  FHasReference = true;
  if (!context.InBehind) return ItemLength(node);
  // In a look-behind body a back-reference counts as the lengths its group
  // can capture, which must be bounded.
  EnsureGroupLengths();
  TREMatchLenStateRec result{-1, -1};
  const auto* named = dynamic_cast<const TRENamedReferenceCode*>(reference);
  const std::vector<int> groups = named != nullptr ? FProgram.Groups.EnumIndexOfName(named->Name())
                                                   : std::vector<int>{reference->Group()};
  for (int g : groups) {
    const TREMatchLenStateRec group = FGroupLengths[g];
    result = result.Min < 0 ? group : Either(result, group);
  }
  if (result.Max < 0)
    RERaiseCompileError(FProgram.Expression, sBehindMatchNotVariableLength,
                        reference->PatternPos() + 1, reference->PatternPos());
  return result;
}

TREMatchLenStateRec TRENFA::GenerateSubMatch(const TREBinCode* bin, int from, int to,
                                             TContext context) {
  const int inner = FStates->AddState();
  const int close = FStates->AddState();
  TRENFAState* open = Add(from, SubMatchKind(bin->Operator), inner, context);
  open->ExtendTo = close;
  // A body runs as a match of its own; what fails there depends on where it
  // must end, so restarts in it are not remembered.
  const bool behind = open->Kind == nkBehindMatch || open->Kind == nkBehindNoMatch;
  TContext body = context;
  body.Unremembered = true;
  body.InBehind = context.InBehind || behind;
  // A (*THEN) in a look-around body never reaches an alternation outside it.
  if (open->Kind != nkSuspend) body.ThenScope = -1;
  const TREMatchLenStateRec length = Generate(bin->Left, inner, close, body);
  Add(close, nkMatchEnd, to, context);
  if (behind) {
    open->Min = length.Min;
    open->Max = length.Max;
  }
  // Look-around takes no text; an atomic group takes what its body takes.
  return open->Kind == nkSuspend ? length : TREMatchLenStateRec{};
}

TREMatchLenStateRec TRENFA::Generate(const TRECode* node, int from, int to, TContext context) {
  FCollector->Enter(node, from, to);
  const TREMatchLenStateRec length = GenerateNode(node, from, to, context);
  FCollector->Leave(node, length);
  return length;
}

TREMatchLenStateRec TRENFA::GenerateNode(const TRECode* node, int from, int to, TContext context) {
  const auto* bin = dynamic_cast<const TREBinCode*>(node);
  if (bin == nullptr) return GenerateLeaf(node, from, to, context);
  switch (bin->Operator) {
    case opConcat: {
      const std::vector<const TRECode*> items = REOperands(bin);
      TREMatchLenStateRec total;
      int state = from;
      for (std::size_t i = 0; i < items.size(); ++i) {
        const int next = i + 1 == items.size() ? to : FStates->AddState();
        total = Then(total, Generate(items[i], state, next, context));
        state = next;
      }
      return total;
    }
    case opUnion: {
      std::vector<const TRECode*> branches = REOperands(bin);
      // Generating from the last alternative to the first leaves the first
      // at the head of the list.
      std::reverse(branches.begin(), branches.end());
      context.InBranch = true;
      if (HoldsThen(branches)) return GenerateThenUnion(branches, from, to, context);
      TREMatchLenStateRec result{kLengthCap, 0};
      for (const TRECode* branch : branches)
        result = Either(result, Generate(branch, from, to, context));
      return result;
    }
    case opGroup: {
      const int inner = FStates->AddState();
      const int outer = FStates->AddState();
      TRENFAState* begin = Add(from, nkGroupBegin, inner, context);
      begin->GroupIndex = bin->GroupIndex;
      // Alternatives are generated from the last to the first, so of the
      // groups of a branch reset that share a number, the one written first
      // (the one a call of the number runs) comes last.
      FGroupBegins[bin->GroupIndex] = begin;
      TContext innerContext = context;
      innerContext.GroupIndex = bin->GroupIndex;
      innerContext.GroupScope = static_cast<int>(FStates->FGroupScopes.size());
      FStates->FGroupScopes.push_back({bin->GroupIndex, context.GroupScope});
      const TREMatchLenStateRec result = Generate(bin->Left, inner, outer, innerContext);
      Add(outer, nkGroupEnd, to, context)->GroupIndex = bin->GroupIndex;
      return result;
    }
    case opStar:
    case opPlus:
    case opBound: {
      const TRENFAKind kind = bin->Operator == opStar   ? nkStar
                              : bin->Operator == opPlus ? nkPlus
                                                        : nkBound;
      TRENFAState* t = Add(from, kind, to, context);
      t->Code = bin->Left;
      t->Min = bin->Min;
      t->Max = bin->Max;
      t->LoopKind = bin->LoopKind;
      return Repeat(ItemLength(bin->Left), bin->Min, kind == nkBound ? bin->Max : kREOpenBound);
    }
    case opLoop: {
      const int body = FStates->AddState();
      const int end = FStates->AddState();
      const int loopIndex = FProgram.LoopCount++;
      TRENFAState* entry = Add(from, nkLoop, body, context);
      // Inside a counted loop the outcome of a restart depends on the
      // iteration count, and inside a possessive one on whether the loop
      // already gave up its choices; restarts there are not remembered. An
      // optional part ("?", "{0,1}", "{1}") is the exception: its body only
      // ever runs as the first iteration, and once it ends the loop is left,
      // so there the position alone decides.
      TContext inner = context;
      const bool counted = bin->Max != kREOpenBound && bin->Max > 1;
      if (counted || bin->Min > 1 || bin->LoopKind == lkPossessive) {
        inner.Unremembered = true;
      }
      const TREMatchLenStateRec result =
          Repeat(Generate(bin->Left, body, end, inner), bin->Min, bin->Max);
      TRENFAState* exit = Add(body, nkLoopExit, to, inner);
      TRENFAState* loopEnd = Add(end, nkLoopEnd, body, inner);
      for (TRENFAState* t : {entry, exit, loopEnd}) {
        t->Min = bin->Min;
        t->Max = bin->Max;
        t->LoopKind = bin->LoopKind;
        t->LoopIndex = loopIndex;
      }
      entry->ExtendTo = end;
      exit->ExtendTo = from;
      exit->LoopLimit = bin->Max == kREOpenBound ? bin->Min + kREOpenBound : bin->Max;
      return result;
    }
    case opEmply:
      Add(from, nkEmpty, to, context);
      return {};
    case opNoBackTrack:
    case opAheadMatch:
    case opAheadNoMatch:
    case opBehindMatch:
    case opBehindNoMatch:
      return GenerateSubMatch(bin, from, to, context);
    case opKeepPattern:
      Add(from, nkKeepPattern, to, context);
      return {};
    case opFail:
      Add(from, nkFail, to, context);
      return {};
    case opPrune:
    case opSkip:
    case opMark:
    case opThen:
    case opCommint:
    case opAccept:
      return GenerateVerb(bin, from, to, context);
    case opGoSub:
      return GenerateCall(bin, from, to, context);
    case opIfMatch:
      return GenerateConditional(bin, from, to, context);
    case opDefine:
      return GenerateDefine(bin, from, to, context);
    default:
      // The parser produces no other operator in this engine build.
      throw EQuilRegExpCompile(REFormatMessage(sNotRecognized, ""), sNotRecognized.Kind);
  }
}

void TRENFA::EnsureGroupLengths() {
  if (!FGroupLengths.empty()) return;
  FGroupLengths.assign(FProgram.Groups.Count(), TREMatchLenStateRec{-1, -1});
  FRootLength = Measure(FRoot);
}

// A call takes what its group can take; a group that holds a call (itself
// included) has no known greatest length.
TREMatchLenStateRec TRENFA::GenerateCall(const TREBinCode* bin, int from, int to,
                                         TContext context) {
  TRENFAState* t = Add(from, nkGoSub, to, context);
  t->GroupIndex = bin->GroupIndex;
  FCalls.push_back(t);
  FHasGoSub = true;
  EnsureGroupLengths();
  const TREMatchLenStateRec length = bin->GroupIndex == 0 ? TREMatchLenStateRec{FRootLength.Min, -1}
                                                          : FGroupLengths[bin->GroupIndex];
  // Min of a call node is where it was written.
  if (context.InBehind && length.Max < 0)
    RERaiseCompileError(FProgram.Expression, sBehindMatchNotVariableLength, bin->Min + 1, bin->Min);
  return length;
}

void TRENFA::LinkCalls() {
  for (TRENFAState* t : FCalls)
    t->ExtendTo = t->GroupIndex == 0 ? FProgram.EntryState : FGroupBegins[t->GroupIndex]->TransitTo;
}

// The condition runs from its own state to the decision state, whose list
// is: the closing nkMatchEnd (leading to the yes branch), the yes branch,
// the no branch (an nkEmpty to the exit when there is none).
TREMatchLenStateRec TRENFA::GenerateConditional(const TREBinCode* bin, int from, int to,
                                                TContext context) {
  const int condition = FStates->AddState();
  const int decision = FStates->AddState();
  TRENFAState* open = Add(from, nkIfMatch, condition, context);
  open->ExtendTo = decision;
  TContext body = context;
  body.Unremembered = true;
  Generate(bin->Left, condition, decision, body);
  const auto* branches = static_cast<const TREBinCode*>(bin->Right);
  TContext branch = context;
  branch.InBranch = true;
  TREMatchLenStateRec no;
  if (branches->Right == nullptr) {
    Add(decision, nkEmpty, to, branch);
  } else {
    const int noState = FStates->AddState();
    Add(decision, nkIfThen, noState, branch);
    no = Generate(branches->Right, noState, to, branch);
  }
  const int yesState = FStates->AddState();
  Add(decision, nkIfThen, yesState, branch);
  const TREMatchLenStateRec yes = Generate(branches->Left, yesState, to, branch);
  // A condition that holds closes its sub-match straight into the yes
  // branch.
  Add(decision, nkMatchEnd, yesState, context);
  return Either(yes, no);
}

// The body is generated so that calls can run its groups; matching steps
// over it.
TREMatchLenStateRec TRENFA::GenerateDefine(const TREBinCode* bin, int from, int to,
                                           TContext context) {
  const int body = FStates->AddState();
  const int close = FStates->AddState();
  TRENFAState* open = Add(from, nkDefine, body, context);
  open->ExtendTo = to;
  TContext inner = context;
  inner.Unremembered = true;
  Generate(static_cast<const TREBinCode*>(bin->Left)->Left, body, close, inner);
  Add(close, nkMatchEnd, to, context);
  return {};
}
