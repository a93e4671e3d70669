#include "regex/RENFA.h"

#include <algorithm>

#include "regex/QuilRegExpConst.h"
#include "regex/QuilRegExpW.h"
#include "regex/REBinCode.h"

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
// that take no text and have no alternatives.
const TRECode* ProbeFrom(const TRENFAState* t) {
  for (int steps = 0; t != nullptr && steps < 64; ++steps) {
    switch (t->Kind) {
      case nkChar:
      case nkNormal:
      case nkPlus:
        return t->Code;
      case nkBound:
        return t->Min > 0 ? t->Code : nullptr;
      case nkEmpty:
      case nkGroupBegin:
      case nkGroupEnd:
        t = t->TransitFirst;
        if (t != nullptr && t->Next != nullptr) return nullptr;
        break;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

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

}  // namespace

void TREStateList::Finish() {
  FMemoCount = 0;
  for (std::size_t i = 0; i < FTransitions.size(); ++i) {
    TRENFAState& t = FTransitions[i];
    t.TransitFirst = t.TransitTo >= 0 ? FFirst[t.TransitTo] : nullptr;
    t.MemoIndex = FRemembered[i] ? FMemoCount++ : -1;
  }
  for (TRENFAState& t : FTransitions) t.Probe = ProbeFrom(&t);
}

TRENFAState* TRENFA::Add(int from, TRENFAKind kind, int to, const TContext& context) {
  TRENFAState* t = FStates->AddTransition(from, kind, to);
  t->GroupIndex = context.GroupIndex;
  t->InBranch = context.InBranch;
  FStates->FRemembered.push_back(!context.Unremembered);
  return t;
}

void TRENFA::Build(const TRECode* root) {
  FOwner.FStateList = std::make_unique<TREStateList>();
  FOwner.FLoopState = std::make_unique<TRELoopStateList>();
  FStates = FOwner.FStateList.get();
  FOwner.FEntryState = FStates->AddState();
  FOwner.FExitState = FStates->AddState();
  Add(FOwner.FExitState, nkEnd, -1, TContext{});
  const TREMatchLenStateRec length =
      Generate(root, FOwner.FEntryState, FOwner.FExitState, TContext{});
  FOwner.FMinMatchLength = length.Min;
  FOwner.FMaxMatchLength = length.Max;
  FStates->Finish();
}

TREMatchLenStateRec TRENFA::Generate(const TRECode* node, int from, int to, TContext context) {
  const auto* bin = dynamic_cast<const TREBinCode*>(node);
  if (bin == nullptr) {
    const bool literal = dynamic_cast<const TRELiteralCode*>(node) != nullptr;
    Add(from, literal ? nkChar : nkNormal, to, context)->Code = node;
    const int length = node->GetCharLength();
    return length < 0 ? TREMatchLenStateRec{0, -1} : TREMatchLenStateRec{length, length};
  }
  switch (bin->Operator) {
    case opConcat: {
      // A long sequence is a deep chain of left operands; walk it in a loop.
      std::vector<const TRECode*> items;
      const TRECode* rest = bin;
      while (const auto* concat = dynamic_cast<const TREBinCode*>(rest)) {
        if (concat->Operator != opConcat) break;
        items.push_back(concat->Right);
        rest = concat->Left;
      }
      items.push_back(rest);
      std::reverse(items.begin(), items.end());
      TREMatchLenStateRec total;
      int state = from;
      for (std::size_t i = 0; i < items.size(); ++i) {
        const int next = i + 1 == items.size() ? to : FStates->AddState();
        const TREMatchLenStateRec part = Generate(items[i], state, next, context);
        total.Min = Saturate(static_cast<long long>(total.Min) + part.Min);
        total.Max = AddMax(total.Max, part.Max);
        state = next;
      }
      return total;
    }
    case opUnion: {
      std::vector<const TRECode*> branches;
      const TRECode* rest = bin;
      while (const auto* alternation = dynamic_cast<const TREBinCode*>(rest)) {
        if (alternation->Operator != opUnion) break;
        branches.push_back(alternation->Right);
        rest = alternation->Left;
      }
      branches.push_back(rest);
      // branches runs from the last alternative to the first; generating in
      // that order leaves the first alternative at the head of the list.
      context.InBranch = true;
      TREMatchLenStateRec result{kLengthCap, 0};
      for (const TRECode* branch : branches) {
        const TREMatchLenStateRec part = Generate(branch, from, to, context);
        result.Min = std::min(result.Min, part.Min);
        result.Max = (result.Max < 0 || part.Max < 0) ? -1 : std::max(result.Max, part.Max);
      }
      return result;
    }
    case opGroup: {
      const int inner = FStates->AddState();
      const int outer = FStates->AddState();
      Add(from, nkGroupBegin, inner, context)->GroupIndex = bin->GroupIndex;
      TContext innerContext = context;
      innerContext.GroupIndex = bin->GroupIndex;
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
      const int length = bin->Left->GetCharLength();
      const TREMatchLenStateRec item =
          length < 0 ? TREMatchLenStateRec{0, -1} : TREMatchLenStateRec{length, length};
      return Repeat(item, bin->Min, kind == nkBound ? bin->Max : kREOpenBound);
    }
    case opLoop: {
      const int body = FStates->AddState();
      const int end = FStates->AddState();
      const int loopIndex = FOwner.FLoopState->Add();
      TRENFAState* entry = Add(from, nkLoop, body, context);
      // Inside a counted loop the outcome of a restart depends on the
      // iteration count, and inside a possessive one on whether the loop
      // already gave up its choices; restarts there are not remembered.
      TContext inner = context;
      if (bin->Max != kREOpenBound || bin->Min > 1 || bin->LoopKind == lkPossessive) {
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
    default:
      // The parser produces no other operator in this engine build.
      throw EQuilRegExpCompile(REFormatMessage(sNotRecognized, ""));
  }
}
