// The acceleration data gathered while the graph is built: the collector
// follows the generation node by node and records the items a match must
// begin with, end with or pass through, with their alternative and their
// distance from the match start; the collection answers which of them can
// serve the search strategies.

#include "regex/REOptimizeData.h"

#include <algorithm>

#include "regex/REBinCode.h"
#include "regex/RECharClass.h"
#include "regex/RECode.h"
#include "regex/REReference.h"

namespace {

const TRELiteralCode* AsLiteral(const TRECode* code) {
  return dynamic_cast<const TRELiteralCode*>(code);
}

// Items whose test depends on nothing but the text around the position.
bool IsPlainItem(const TRECode* item) {
  // A literal, any-char, class, shorthand, line-break, combining-sequence or anchored item counts
  // as plain; anything else seen as a leaf or a repeated item makes the collection opaque in
  // Enter.
  return AsLiteral(item) != nullptr || dynamic_cast<const TREAnyCharCode*>(item) != nullptr ||
         dynamic_cast<const TRECharClassCode*>(item) != nullptr ||
         dynamic_cast<const TREClassItemCode*>(item) != nullptr ||
         dynamic_cast<const TRELineBreakCharCode*>(item) != nullptr ||
         dynamic_cast<const TRECombiningSequence*>(item) != nullptr || REIsAnchored(item);
}

// Characters of the subject an item takes at most: its character length,
// twice that under width folding (a half-width kana and its voiced mark
// compare equal to one full-width kana); -1 when not fixed.
int SubjectChars(const TRECode* item) {
  // For example, a two-character literal compared with width folding counts as 4 subject
  // characters, and a variable-length item gives -1.
  const int length = item->GetCharLength();
  if (length < 0) return -1;
  const TRELiteralCode* literal = AsLiteral(item);
  return literal != nullptr && (literal->CompareOptions() & coIgnoreWidth) ? 2 * length : length;
}

// Offsets saturate at this cap instead of overflowing; a capped offset is still treated as known.
constexpr int kOffsetCap = 1 << 28;

// -1 stands for an unknown offset, and either operand unknown keeps it unknown. The sum is taken
// in long long and capped, so 2^28 - 1 plus 10 gives 2^28.
int AddOffsets(int a, long long b) {
  if (a < 0 || b < 0) return -1;
  return static_cast<int>(std::min<long long>(a + b, kOffsetCap));
}

}  // namespace

// True for literals, non-negated classes and shorthands, line-break items and the position tests
// (line and text head or tail, text end, boundary, global position). Negated sets and other items
// give false.
bool REIsAnchored(const TRECode* item) {
  if (AsLiteral(item) != nullptr) return true;
  if (const auto* set = dynamic_cast<const TRECharClassCode*>(item)) return !set->IsNegative();
  if (const auto* set = dynamic_cast<const TREClassItemCode*>(item)) return !set->IsNegative();
  return dynamic_cast<const TRELineBreakCharCode*>(item) != nullptr ||
         dynamic_cast<const TRELineHeadCode*>(item) != nullptr ||
         dynamic_cast<const TRELineTailCode*>(item) != nullptr ||
         dynamic_cast<const TRETextHeadCode*>(item) != nullptr ||
         dynamic_cast<const TRETextTailCode*>(item) != nullptr ||
         dynamic_cast<const TRETextEndCode*>(item) != nullptr ||
         dynamic_cast<const TREBoundaryCode*>(item) != nullptr ||
         dynamic_cast<const TREGlobalPosCode*>(item) != nullptr;
}

// The collection owns each record; the raw pointers handed out in lists stay valid until Clear.
void TREOptimizeDataCollection::Add(const TRECode* item, TREOptimizeDataKind kind, int offset,
                                    int branch) {
  auto data = std::make_unique<TREOptimizeData>();
  data->Code = item;
  data->Kind = kind;
  data->Offset = offset;
  data->Branch = branch;
  FItems.push_back(std::move(data));
}

void TREOptimizeDataCollection::SetBranchAtStart(int branch) {
  // Grows on demand, so branch numbers need not arrive in order.
  if (static_cast<int>(FBranchAtStart.size()) <= branch) FBranchAtStart.resize(branch + 1);
  FBranchAtStart[branch] = true;
}

bool TREOptimizeDataCollection::IsBranchAtStart(int branch) const {
  // A branch never marked, or past the end of the bitmap, counts as not at the start.
  return branch < static_cast<int>(FBranchAtStart.size()) && FBranchAtStart[branch];
}

void TREOptimizeDataCollection::GetLeadCode(int maxBranch, TREOptimizeDataList& list) const {
  list.clear();
  // Each record's Branch must lie in 0..maxBranch, or the indexing below runs past the vector.
  std::vector<bool> covered(maxBranch + 1, false);
  for (const auto& item : FItems) {
    if (item->Kind != odkLead) continue;
    list.push_back(item.get());
    covered[item->Branch] = true;
  }
  // A lead in branch 0, outside any alternative, begins every match, so the list is kept as is.
  if (covered[0]) return;
  // Every alternative that begins where a match begins must hold a lead
  // item, or some match begins with none of them.
  for (int branch = 1; branch <= maxBranch; ++branch) {
    // For example, in "a|b*c" the second alternative records no lead (a star records none, and c
    // is not first), so the whole list is dropped.
    if (IsBranchAtStart(branch) && !covered[branch]) {
      list.clear();
      return;
    }
  }
}

void TREOptimizeDataCollection::GetAnchorCode(int maxBranch, TREOptimizeDataList& list) const {
  list.clear();
  std::vector<const TREOptimizeData*> anchors(maxBranch + 1, nullptr);
  for (const auto& item : FItems) {
    // Branch-0 tails are left to GetTailCode; branch-0 normal items and tails inside alternatives
    // compete here.
    const bool candidate = item->Kind == odkNormal || (item->Kind == odkTail && item->Branch != 0);
    if (!candidate) continue;
    // One candidate per branch: the first seen, replaced by a longer literal, or by any literal
    // when the held one is not a literal.
    const TREOptimizeData*& held = anchors[item->Branch];
    const TRELiteralCode* literal = AsLiteral(item->Code);
    if (held == nullptr) {
      held = item.get();
    } else if (literal != nullptr) {
      const TRELiteralCode* heldLiteral = AsLiteral(held->Code);
      if (heldLiteral == nullptr || literal->GetLength() > heldLiteral->GetLength())
        held = item.get();
    }
  }
  // The per-alternative anchors serve only if every alternative 1..maxBranch has one; the branch-0
  // anchor, if any, is appended last, so a cleared list may still end with one entry.
  bool complete = true;
  for (int branch = 1; branch <= maxBranch; ++branch) {
    if (anchors[branch] == nullptr) {
      complete = false;
      break;
    }
    list.push_back(anchors[branch]);
  }
  if (!complete) list.clear();
  if (anchors[0] != nullptr) list.push_back(anchors[0]);
}

const TREOptimizeData* TREOptimizeDataCollection::GetTailCode() const {
  // The longest branch-0 tail wins; on equal lengths the first recorded is kept.
  const TREOptimizeData* best = nullptr;
  for (const auto& item : FItems) {
    if (item->Kind != odkTail || item->Branch != 0) continue;
    if (best == nullptr || item->Code->GetLength() > best->Code->GetLength()) best = item.get();
  }
  return best;
}

void TREOptimizeDataCollection::Clear() {
  FItems.clear();
  FBranchAtStart.clear();
  FLeadAnyRun = false;
  FAnyRunSingleLine = false;
  FOpaque = false;
}

void TREOptimizeCollector::Begin(int entry, int exit) {
  FData.Clear();
  FMaxBranch = 0;
  FFrames.clear();
  // The root frame spans entry to exit with Start and End equal to its ends, so the first item
  // reached is a lead and the last a tail. It stays on the stack under every Enter/Leave pair.
  TFrame root;
  root.From = entry;
  root.To = exit;
  root.Start = entry;
  root.End = exit;
  FFrames.push_back(root);
  FOffset = 0;
  FAccepted = false;
  FGroupLengths.clear();
  FGroupDone.clear();
}

TREOptimizeDataKind TREOptimizeCollector::PlaceKind(const TFrame& frame) const {
  // Lead takes precedence when a frame both starts at Start and ends at End.
  if (frame.From == frame.Start) return odkLead;
  return frame.To == frame.End ? odkTail : odkNormal;
}

void TREOptimizeCollector::AddOffset(int chars) {
  // Once an item's length is unknown the offset stays -1 until an alternative or a saved offset
  // restores it.
  FOffset = AddOffsets(FOffset, chars);
}

// Pushes one frame per node; each call must be matched by a Leave for the same node, in nesting
// order.
void TREOptimizeCollector::Enter(const TRECode* node, int from, int to) {
  TFrame& parent = FFrames.back();
  TFrame frame;
  frame.Node = node;
  frame.From = from;
  frame.To = to;
  frame.Start = parent.Start;
  frame.End = parent.End;
  frame.Branch = parent.Branch;
  // Items generated after an (*ACCEPT) was left are no longer collected.
  frame.Suppressed = parent.Suppressed || FAccepted;
  if (const auto* outer = dynamic_cast<const TREBinCode*>(parent.Node)) {
    switch (outer->Operator) {
      case opConcat:
        break;
      case opUnion:
        // Branch numbers come from one counter, so alternatives of nested alternations get
        // distinct numbers too.
        frame.Branch = ++FMaxBranch;
        if (parent.From == parent.Start) FData.SetBranchAtStart(frame.Branch);
        // Each alternative measures from where the alternation began, not from where the previous
        // alternative ended.
        FOffset = parent.AlternativeOffset;
        break;
      default:
        // A construct's body begins where the construct begins and ends
        // where it ends. Only groups, atomic groups and loops that must
        // run at least once take part in every match through them;
        // look-around, conditions, DEFINE bodies and anything newer are
        // not collected.
        if (parent.From == parent.Start) frame.Start = from;
        if (parent.To == parent.End) frame.End = to;
        if (!(outer->Operator == opGroup || outer->Operator == opNoBackTrack ||
              (outer->Operator == opLoop && outer->Min > 0)))
          frame.Suppressed = true;
        break;
    }
  }
  const auto* bin = dynamic_cast<const TREBinCode*>(node);
  if (bin == nullptr) {
    if (!IsPlainItem(node)) FData.SetOpaque();
    if (!frame.Suppressed) CollectLeaf(node, frame);
  } else {
    switch (bin->Operator) {
      case opStar:
      case opPlus:
      case opBound:
        if (!IsPlainItem(bin->Left)) FData.SetOpaque();
        if (!frame.Suppressed) CollectRepeat(bin, frame);
        break;
      case opUnion:
        // Saved so that every alternative of this union can restart its offset from here.
        frame.AlternativeOffset = FOffset;
        break;
      case opConcat:
      case opEmply:
      case opKeepPattern:
      case opFail:
      case opNoBackTrack:
        break;
      case opGroup:
      case opLoop:
      case opAheadMatch:
      case opAheadNoMatch:
      case opBehindMatch:
      case opBehindNoMatch:
      case opDefine:
        // Restored by Leave for look-around and DEFINE, and used to measure a loop's iteration or
        // a group's length.
        frame.SavedOffset = FOffset;
        break;
      default:
        // Calls, conditions, verbs and anything newer: their outcome may
        // depend on more than the text at hand.
        FData.SetOpaque();
        break;
    }
  }
  FFrames.push_back(frame);
}

void TREOptimizeCollector::CollectLeaf(const TRECode* item, const TFrame& frame) {
  // A literal is recorded at its place kind with the offset before it; other anchored items only
  // as leads.
  if (AsLiteral(item) != nullptr) {
    FData.Add(item, PlaceKind(frame), FOffset, frame.Branch);
  } else if (frame.From == frame.Start && REIsAnchored(item)) {
    FData.Add(item, odkLead, FOffset, frame.Branch);
  }
}

void TREOptimizeCollector::CollectRepeat(const TREBinCode* bin, const TFrame& frame) {
  const TRECode* item = bin->Left;
  const bool atStart = frame.From == frame.Start;
  switch (bin->Operator) {
    case opStar:
      // A star records nothing, except that a leading any-char run outside every alternative is
      // flagged for the line or text start mode.
      if (bin->LoopKind == lkAny && atStart && frame.Branch == 0) {
        const auto* any = dynamic_cast<const TREAnyCharCode*>(item);
        if (any != nullptr) FData.SetLeadAnyRun(any->IsSingleLine());
      }
      break;
    case opPlus:
      if (atStart && REIsAnchored(item)) FData.Add(item, odkLead, FOffset, frame.Branch);
      break;
    default:
      // Only a bounded repeat that must run at least once is recorded by place; a plus is recorded
      // only as a lead.
      if (bin->Min >= 1 && REIsAnchored(item))
        FData.Add(item, PlaceKind(frame), FOffset, frame.Branch);
      break;
  }
}

// For example, "ab|cd" from offset 0 ends both alternatives at 2, so the union leaves the offset
// at 2; "a|bc" ends at 1 and 2, so it becomes unknown.
void TREOptimizeCollector::LeaveAlternative(TFrame& alternation) {
  if (alternation.FirstAlternative) {
    alternation.SavedOffset = FOffset;
    alternation.FirstAlternative = false;
  } else if (FOffset != alternation.SavedOffset) {
    alternation.SameEnd = false;
  }
}

void TREOptimizeCollector::Leave(const TRECode* node, TREMatchLenStateRec length) {
  // Copied before the pop, since the reference would not outlive it.
  const TFrame frame = FFrames.back();
  FFrames.pop_back();
  const auto* bin = dynamic_cast<const TREBinCode*>(node);
  if (bin == nullptr) {
    AddOffset(SubjectChars(node));
  } else {
    switch (bin->Operator) {
      case opStar:
      case opPlus:
        FOffset = -1;
        break;
      case opBound: {
        const int item = SubjectChars(bin->Left);
        // For example, x{2,3} with a one-character x at offset 1 gives 1 + 3 * 1 = 4, using the
        // upper count; an open bound gives -1.
        FOffset = bin->Max == kREOpenBound || item < 0
                      ? -1
                      : AddOffsets(FOffset, static_cast<long long>(bin->Max) * item);
        break;
      }
      case opLoop: {
        // One iteration grew the offset by at most what the body takes.
        const int iteration =
            frame.SavedOffset < 0 || FOffset < 0 ? -1 : FOffset - frame.SavedOffset;
        const bool optional = bin->Min == 0 && bin->Max == 1;
        // For example, a three-times loop whose body grew the offset from 0 to 2 gives 0 + 3 * 2 =
        // 6. A {0,1} loop or an open bound gives -1.
        FOffset = optional || bin->Max == kREOpenBound || iteration < 0
                      ? -1
                      : AddOffsets(frame.SavedOffset, static_cast<long long>(bin->Max) * iteration);
        break;
      }
      case opUnion:
        // A union with no alternative left, or with alternatives ending at different offsets,
        // leaves the offset unknown.
        FOffset = frame.SameEnd && !frame.FirstAlternative ? frame.SavedOffset : -1;
        break;
      case opGroup: {
        const int group = bin->GroupIndex;
        if (group >= static_cast<int>(FGroupLengths.size())) {
          FGroupLengths.resize(group + 1, TREMatchLenStateRec{-1, -1});
          FGroupDone.resize(group + 1, false);
        }
        // A fixed-length group: the characters it takes at most.
        const bool fixed = length.Min == length.Max && frame.SavedOffset >= 0 && FOffset >= 0;
        const int chars = fixed ? FOffset - frame.SavedOffset : -1;
        // A group index reached twice with different lengths, or once with an unknown length, is
        // recorded as {-1, -1}.
        const bool same = !FGroupDone[group] || FGroupLengths[group].Max == chars;
        FGroupLengths[group] =
            same ? TREMatchLenStateRec{chars, chars} : TREMatchLenStateRec{-1, -1};
        FGroupDone[group] = true;
        break;
      }
      case opGoSub: {
        const int group = bin->GroupIndex;
        const bool known = group >= 0 && group < static_cast<int>(FGroupLengths.size()) &&
                           FGroupDone[group] && FGroupLengths[group].Max >= 0;
        // Uses the group's length only if that group was already left earlier in generation; a
        // call before the group's body gives -1.
        FOffset = known ? AddOffsets(FOffset, FGroupLengths[group].Max) : -1;
        break;
      }
      case opAheadMatch:
      case opAheadNoMatch:
      case opBehindMatch:
      case opBehindNoMatch:
      case opDefine:
        FOffset = frame.SavedOffset;
        break;
      case opAccept:
        // Enter then suppresses every item opened after this point.
        FAccepted = true;
        break;
      case opConcat:
      case opEmply:
      case opKeepPattern:
      case opFail:
      case opNoBackTrack:
      case opPrune:
      case opSkip:
      case opMark:
      case opThen:
      case opCommint:
        break;
      default:
        FOffset = -1;
        break;
    }
  }
  // After the pop the root frame is still below, so parent is valid as long as Leave never
  // outnumbers Enter.
  TFrame& parent = FFrames.back();
  if (const auto* outer = dynamic_cast<const TREBinCode*>(parent.Node);
      outer != nullptr && outer->Operator == opUnion)
    LeaveAlternative(parent);
}
