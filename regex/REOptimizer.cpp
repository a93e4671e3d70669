// Search strategies: takes the data collected with the state graph and
// writes into the program's search plan where a search tries attempts (the lead mode: a literal
// searcher, the line or text start, the lead items, the lead map, or an anchor literal) and what it
// checks once before any attempt (the pre-check: a tail literal, an anchor literal, or one anchor
// literal per alternative).

#include "regex/REOptimizer.h"
#include "regex/RECharClass.h"
#include "regex/RECharUtil.h"
#include "regex/RECode.h"
#include "regex/REProgram.h"

namespace {

const TRELiteralCode* AsLiteral(const TRECode* code) {
  return dynamic_cast<const TRELiteralCode*>(code);
}

void SetSearchText(TREQuickSearch& search, const TRELiteralCode& literal) {
  search.Compile(literal.Text(), literal.CompareOptions());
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

TREOptimizer::TREOptimizer(TREProgram& program, TREOptimizeOptions options)
    : FProgram(program), FPlan(program.Plan), FOptions(options) {}

void TREOptimizer::Run() {
  if (!FOptions.Strategies) return;
  OptimizeLoop();
  SetupLazyRuns();
  SetupLeadStrings();
  // A pre-check skips attempts anywhere in the text, and with verbs an
  // attempt that fails still counts: (*SKIP), (*COMMIT) and (*PRUNE) may end
  // the search or move its next start, and a mark it reached is reported.
  // Lead modes stay: every branch begins with a lead item, before any verb.
  const bool verbs = FProgram.States.HasCuttingVerb() || !FProgram.MarkNames.empty();
  if ((FPlan.LeadMode == lcmNone || FPlan.LeadMode == lcmHasLead || FPlan.LeadMode == lcmMap) &&
      !verbs)
    SetupPreMatchStrings();
}

void TREOptimizer::SetupLeadStrings() {
  const TREOptimizeDataCollection& data = FProgram.OptimizeData;
  data.GetLeadCode(FProgram.MaxBranch, FPlan.LeadStrings);
  if (FPlan.LeadStrings.size() == 1) {
    const TREOptimizeData& lead = *FPlan.LeadStrings.front();
    if (const TRELiteralCode* literal = AsLiteral(lead.Code);
        literal != nullptr && lead.Offset >= 0) {
      SetSearchText(FPlan.LeadSearch, *literal);
      FPlan.LeadBackOff = lead.Offset;
      const TRENFAState* entry = FProgram.Entry();
      const bool whole = entry->Next == nullptr && entry->Kind == nkChar &&
                         entry->TransitFirst != nullptr && entry->TransitFirst->Kind == nkEnd;
      FPlan.LeadMode = whole ? lcmSimple : lcmFirstLiteral;
      return;
    }
    if (const auto* head = dynamic_cast<const TRELineHeadCode*>(lead.Code)) {
      FPlan.LeadMode = head->IsMultiLine() ? lcmLineTop : lcmTextTop;
      return;
    }
    if (dynamic_cast<const TRETextHeadCode*>(lead.Code) != nullptr) {
      FPlan.LeadMode = lcmTextTop;
      return;
    }
  } else if (FPlan.LeadStrings.size() >= 2) {
    bool lineHead = false;
    bool allHeads = true;
    for (const TREOptimizeData* lead : FPlan.LeadStrings) {
      if (dynamic_cast<const TRELineHeadCode*>(lead->Code) != nullptr) {
        lineHead = true;
      } else if (dynamic_cast<const TRETextHeadCode*>(lead->Code) == nullptr) {
        allHeads = false;
      }
    }
    if (allHeads) {
      FPlan.LeadMode = lineHead ? lcmLineTop : lcmTextTop;
      return;
    }
  } else if (data.LeadsWithAnyRun()) {
    // A match through a leading "." run can begin one character earlier
    // just as well, unless that character is a line break: the leftmost
    // match begins where the search begins or after a line break.
    FPlan.LeadMode = data.AnyRunTakesLineBreaks() ? lcmTextTop : lcmLineTop;
    return;
  }
  if (AddLeadChars(FPlan.LeadMap, FProgram.Entry(), 0)) {
    FPlan.LeadMap.Finish();
    FPlan.LeadMode = lcmMap;
    FPlan.LeadLiterals = FPlan.LeadStrings.size() >= 2 && AllLiterals(FPlan.LeadStrings);
    return;
  }
  FPlan.LeadMap.Clear();
  FPlan.LeadMode = FPlan.LeadStrings.size() >= 2 ? lcmHasLead : lcmNone;
}

bool TREOptimizer::AddFirstChars(TRELeadMap& map, const TRECode* item) {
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

bool TREOptimizer::AddLeadChars(TRELeadMap& map, const TRENFAState* t, int depth) {
  if (t == nullptr || depth > kLeadWalkDepth) return false;
  for (; t != nullptr; t = t->Next) {
    if (!AddLeadChar(map, t, depth)) return false;
  }
  return true;
}

bool TREOptimizer::AddLeadChar(TRELeadMap& map, const TRENFAState* t, int depth) {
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

void TREOptimizer::SetupPreMatchStrings() {
  const TREOptimizeDataCollection& data = FProgram.OptimizeData;
  FPlan.PreMatchMode = pmNone;
  FPlan.PreMatchSearch.Clear();
  const TREOptimizeData* tail = data.GetTailCode();
  if (tail != nullptr) {
    if (const TRELiteralCode* literal = AsLiteral(tail->Code)) {
      SetSearchText(FPlan.PreMatchSearch.Add(), *literal);
      if (tail->Offset >= 0) {
        FPlan.AnchorBackOff = tail->Offset;
        FPlan.LeadMode = lcmAnchor;
        return;
      }
      FPlan.PreMatchMode = pmTail;
    }
  }
  TREOptimizeDataList anchors;
  data.GetAnchorCode(FProgram.MaxBranch, anchors);
  if (anchors.size() >= 2) {
    FPlan.PreMatchSearch.Clear();
    if (!AllLiterals(anchors)) {
      FPlan.PreMatchMode = pmNone;
      return;
    }
    for (const TREOptimizeData* anchor : anchors)
      SetSearchText(FPlan.PreMatchSearch.Add(), *AsLiteral(anchor->Code));
    FPlan.PreMatchMode = pmBranch;
    return;
  }
  if (anchors.size() != 1) return;
  const TREOptimizeData& anchor = *anchors.front();
  const TRELiteralCode* literal = AsLiteral(anchor.Code);
  if (literal == nullptr) return;
  if (FPlan.PreMatchMode == pmNone || (FPlan.PreMatchMode == pmTail && anchor.Offset >= 0)) {
    FPlan.PreMatchSearch.Clear();
    SetSearchText(FPlan.PreMatchSearch.Add(), *literal);
    if (anchor.Offset >= 0) {
      FPlan.PreMatchMode = pmNone;
      FPlan.AnchorBackOff = anchor.Offset;
      FPlan.LeadMode = lcmAnchor;
    } else {
      FPlan.PreMatchMode = pmExitst;
    }
  }
}
