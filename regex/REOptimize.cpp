// Search strategies: takes the data collected with the state graph and
// chooses where a search tries attempts (the lead mode: a literal searcher,
// the line or text start, the lead items, the lead map, or an anchor
// literal) and what it checks once before any attempt (the pre-check: a
// tail literal, an anchor literal, or one anchor literal per alternative).

#include "regex/QuilRegExpW.h"
#include "regex/RECharClass.h"
#include "regex/RECharUtil.h"
#include "regex/RECode.h"
#include "regex/REMatchEngine.h"
#include "regex/REOptimizeTesting.h"

namespace {

const TRELiteralCode* AsLiteral(const TRECode* code) {
  return dynamic_cast<const TRELiteralCode*>(code);
}

void SetSearchText(TREQuickSearch& search, const TRELiteralCode& literal) {
  search.SetFindText(literal.Text());
  search.SetOptions(literal.CompareOptions());
  search.Compile();
}

bool AllLiterals(const TREOptimizeDataList& list) {
  for (const TREOptimizeData* data : list) {
    if (AsLiteral(data->Code) == nullptr) return false;
  }
  return true;
}

// Generous bound on the transitions a lead-map walk visits.
constexpr int kLeadWalkDepth = 64;

}  // namespace

void TREMatchEngine::Optimize() {
  FLeadCharMode = lcmNone;
  FPreMatchMode = pmNone;
  FLeadStrings.clear();
  FLeadSearch.Clear();
  FPreMatchSearch.Clear();
  FLeadMap.Clear();
  FLeadLiterals = false;
  FLeadBackOff = 0;
  FAnchorBackOff = 0;
  FLazyRuns.clear();
  if (TREOptimizeTesting::Disabled()) return;
  OptimizeLoop();
  SetupLazyRuns();
  SetupLeadStrings();
  // A pre-check skips attempts anywhere in the text, and with verbs an
  // attempt that fails still counts: (*SKIP), (*COMMIT) and (*PRUNE) may end
  // the search or move its next start, and a mark it reached is reported.
  // Lead modes stay: every branch begins with a lead item, before any verb.
  const bool verbs = FOwner.FStateList->HasCuttingVerb() || !FOwner.FMarkNames.empty();
  if ((FLeadCharMode == lcmNone || FLeadCharMode == lcmHasLead || FLeadCharMode == lcmMap) &&
      !verbs)
    SetupPreMatchStrings();
}

void TREMatchEngine::SetupLeadStrings() {
  const TREOptimizeDataCollection& data = *FOwner.FOptimizeData;
  data.GetLeadCode(FOwner.FMaxBranch, FLeadStrings);
  if (FLeadStrings.size() == 1) {
    const TREOptimizeData& lead = *FLeadStrings.front();
    if (const TRELiteralCode* literal = AsLiteral(lead.Code);
        literal != nullptr && lead.Offset >= 0) {
      SetSearchText(FLeadSearch, *literal);
      FLeadBackOff = lead.Offset;
      const bool whole = FEntry->Next == nullptr && FEntry->Kind == nkChar &&
                         FEntry->TransitFirst != nullptr && FEntry->TransitFirst->Kind == nkEnd;
      FLeadCharMode = whole ? lcmSimple : lcmFirstLiteral;
      return;
    }
    if (const auto* head = dynamic_cast<const TRELineHeadCode*>(lead.Code)) {
      FLeadCharMode = head->IsMultiLine() ? lcmLineTop : lcmTextTop;
      return;
    }
    if (dynamic_cast<const TRETextHeadCode*>(lead.Code) != nullptr) {
      FLeadCharMode = lcmTextTop;
      return;
    }
  } else if (FLeadStrings.size() >= 2) {
    bool lineHead = false;
    bool allHeads = true;
    for (const TREOptimizeData* lead : FLeadStrings) {
      if (dynamic_cast<const TRELineHeadCode*>(lead->Code) != nullptr) {
        lineHead = true;
      } else if (dynamic_cast<const TRETextHeadCode*>(lead->Code) == nullptr) {
        allHeads = false;
      }
    }
    if (allHeads) {
      FLeadCharMode = lineHead ? lcmLineTop : lcmTextTop;
      return;
    }
  } else if (data.LeadsWithAnyRun()) {
    // A match through a leading "." run can begin one character earlier
    // just as well, unless that character is a line break: the leftmost
    // match begins where the search begins or after a line break.
    FLeadCharMode = data.AnyRunTakesLineBreaks() ? lcmTextTop : lcmLineTop;
    return;
  }
  if (AddLeadChars(FLeadMap, FEntry, 0)) {
    FLeadMap.Finish();
    FLeadCharMode = lcmMap;
    FLeadLiterals = FLeadStrings.size() >= 2 && AllLiterals(FLeadStrings);
    return;
  }
  FLeadMap.Clear();
  FLeadCharMode = FLeadStrings.size() >= 2 ? lcmHasLead : lcmNone;
}

bool TREMatchEngine::AddFirstChars(TRELeadMap& map, const TRECode* item) {
  if (const TRELiteralCode* literal = AsLiteral(item)) {
    const std::u16string& text = literal->Text();
    int units = 0;
    map.Add(REReadCodePoint(text.data(), text.data() + text.size(), units),
            literal->CompareOptions());
    return true;
  }
  if (const auto* set = dynamic_cast<const TRECharClassCode*>(item)) {
    if (set->IsMapOnly()) {
      map.AddClass(set->Map(), !set->IsNegative());
    } else {
      map.AddTest([set](char32_t c) { return set->TestChar(c); });
    }
    return true;
  }
  // Shorthand classes and properties: their own test, negation applied.
  if (const auto* set = dynamic_cast<const TREClassItemCode*>(item)) {
    map.AddTest([set](char32_t c) { return set->Test(c); });
    return true;
  }
  return false;
}

bool TREMatchEngine::AddLeadChars(TRELeadMap& map, const TRENFAState* t, int depth) {
  if (t == nullptr || depth > kLeadWalkDepth) return false;
  for (; t != nullptr; t = t->Next) {
    if (!AddLeadChar(map, t, depth)) return false;
  }
  return true;
}

bool TREMatchEngine::AddLeadChar(TRELeadMap& map, const TRENFAState* t, int depth) {
  switch (t->Kind) {
    case nkNormal:
      // A zero-width item ("\b", "$") takes no text: what follows it
      // begins the match.
      if (t->Code->GetCharLength() == 0 && REIsAnchored(t->Code))
        return AddLeadChars(map, t->TransitFirst, depth + 1);
      return AddFirstChars(map, t->Code);
    case nkChar:
    case nkPlus:
      return AddFirstChars(map, t->Code);
    case nkStar:
      return AddFirstChars(map, t->Code) && AddLeadChars(map, t->TransitFirst, depth + 1);
    case nkBound:
      return AddFirstChars(map, t->Code) &&
             (t->Min > 0 || AddLeadChars(map, t->TransitFirst, depth + 1));
    case nkLoop: {
      // The body's transitions, past the loop's own exit; with no least
      // count, what follows the loop too.
      const TRENFAState* exit = nullptr;
      for (const TRENFAState* b = t->TransitFirst; b != nullptr; b = b->Next) {
        if (b->Kind == nkLoopExit) {
          exit = b;
        } else if (!AddLeadChar(map, b, depth + 1)) {
          return false;
        }
      }
      return t->Min > 0 || (exit != nullptr && AddLeadChars(map, exit->TransitFirst, depth + 1));
    }
    case nkEmpty:
    case nkGroupBegin:
    case nkAheadMatch:
      return AddLeadChars(map, t->TransitFirst, depth + 1);
    case nkAheadNoMatch:
    case nkBehindMatch:
    case nkBehindNoMatch:
      // Takes no text: what follows it begins the match.
      return AddLeadChars(map, t->ExtendFirst->TransitFirst, depth + 1);
    default:
      return false;
  }
}

void TREMatchEngine::SetupPreMatchStrings() {
  const TREOptimizeDataCollection& data = *FOwner.FOptimizeData;
  FPreMatchMode = pmNone;
  FPreMatchSearch.Clear();
  const TREOptimizeData* tail = data.GetTailCode();
  if (tail != nullptr) {
    if (const TRELiteralCode* literal = AsLiteral(tail->Code)) {
      SetSearchText(FPreMatchSearch.Add(), *literal);
      if (tail->Offset >= 0) {
        FAnchorBackOff = tail->Offset;
        FLeadCharMode = lcmAnchor;
        return;
      }
      FPreMatchMode = pmTail;
    }
  }
  TREOptimizeDataList anchors;
  data.GetAnchorCode(FOwner.FMaxBranch, anchors);
  if (anchors.size() >= 2) {
    FPreMatchSearch.Clear();
    if (!AllLiterals(anchors)) {
      FPreMatchMode = pmNone;
      return;
    }
    for (const TREOptimizeData* anchor : anchors)
      SetSearchText(FPreMatchSearch.Add(), *AsLiteral(anchor->Code));
    FPreMatchMode = pmBranch;
    return;
  }
  if (anchors.size() != 1) return;
  const TREOptimizeData& anchor = *anchors.front();
  const TRELiteralCode* literal = AsLiteral(anchor.Code);
  if (literal == nullptr) return;
  if (FPreMatchMode == pmNone || (FPreMatchMode == pmTail && anchor.Offset >= 0)) {
    FPreMatchSearch.Clear();
    SetSearchText(FPreMatchSearch.Add(), *literal);
    if (anchor.Offset >= 0) {
      FPreMatchMode = pmNone;
      FAnchorBackOff = anchor.Offset;
      FLeadCharMode = lcmAnchor;
    } else {
      FPreMatchMode = pmExitst;
    }
  }
}
