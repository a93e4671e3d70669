// The state graph of the backtracking-control verbs and callouts: one
// transition each, and for an alternation that holds a (*THEN) the scope
// that lets the matcher find its next branch. Takes verb nodes, callout
// items and such alternations; gives transitions.

#include "regex/REBinCode.h"
#include "regex/RENFA.h"
#include "regex/REProgram.h"

namespace {

TRENFAKind VerbKind(TREOperator op) {
  switch (op) {
    case opPrune:
      return nkPrune;
    case opSkip:
      return nkSkip;
    case opMark:
      return nkMark;
    case opThen:
      return nkThen;
    case opCommint:
      return nkCommit;
    default:
      return nkAccept;
  }
}

bool IsLookAround(TREOperator op) {
  return op == opAheadMatch || op == opAheadNoMatch || op == opBehindMatch || op == opBehindNoMatch;
}

}  // namespace

TREMatchLenStateRec TRENFA::GenerateVerb(const TREBinCode* bin, int from, int to,
                                         TContext context) {
  const TRENFAKind kind = VerbKind(bin->Operator);
  // (*ACCEPT) goes straight to the end of the pattern; inside an atomic
  // group or look-around the matcher ends just that instead.
  TRENFAState* t = Add(from, kind, kind == nkAccept ? FProgram.ExitState : to, context);
  t->NameIndex = bin->Min;
  if (kind == nkThen) t->ThenScope = context.ThenScope;
  // (*MARK) and (*ACCEPT) leave what fails failing, so restarts are still
  // remembered with them.
  if (kind == nkAccept) {
    t->GroupScope = context.GroupScope;
    FStates->FHasAccept = true;
  } else if (kind != nkMark) {
    FStates->FHasCuttingVerb = true;
    FHasBacktrackControl = true;
  }
  return {};
}

TREMatchLenStateRec TRENFA::GenerateCallout(const TRECode* node, int from, int to,
                                            TContext context) {
  FHasBacktrackControl = true;
  Add(from, nkCallout, to, context)->Code = node;
  // A callout takes what its handler says; in a look-behind body, whose
  // length must be known, it is counted as taking nothing (a trial where it
  // takes more does not end at the right place and fails).
  return context.InBehind ? TREMatchLenStateRec{0, 0} : TREMatchLenStateRec{0, -1};
}

TREMatchLenStateRec TRENFA::GenerateThenUnion(const std::vector<const TRECode*>& branches, int from,
                                              int to, TContext context) {
  const int scope = FThenScopes++;
  context.ThenScope = scope;
  // Added first, so tried last: past the last branch the alternation fails.
  Add(from, nkFail, to, context)->ThenScope = scope;
  TREMatchLenStateRec result{1 << 28, 0};
  for (const TRECode* branch : branches) {
    const int entry = FStates->AddState();
    Add(from, nkEmpty, entry, context)->ThenScope = scope;
    const TREMatchLenStateRec length = Generate(branch, entry, to, context);
    result = {std::min(result.Min, length.Min),
              (result.Max < 0 || length.Max < 0) ? -1 : std::max(result.Max, length.Max)};
  }
  return result;
}

bool TRENFA::HoldsThen(const std::vector<const TRECode*>& branches) {
  std::vector<const TRECode*> pending(branches.begin(), branches.end());
  while (!pending.empty()) {
    const auto* bin = dynamic_cast<const TREBinCode*>(pending.back());
    pending.pop_back();
    if (bin == nullptr || bin->Operator == opUnion || IsLookAround(bin->Operator)) continue;
    if (bin->Operator == opThen) return true;
    if (bin->Left != nullptr) pending.push_back(bin->Left);
    if (bin->Right != nullptr) pending.push_back(bin->Right);
  }
  return false;
}
