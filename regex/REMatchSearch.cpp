// The search: takes a start position and the strategies Optimize chose,
// runs the pre-check once, and tries attempts only at the positions the
// lead mode allows, in ascending order, so that the first success is the
// leftmost match. After a failed attempt a skip position set by a verb
// moves the next attempt on.

#include "regex/RECharUtil.h"
#include "regex/RECode.h"
#include "regex/REMatchEngine.h"

namespace {

// The position one character after q: a surrogate pair is one character, a
// lone surrogate a character of its own.
const char16_t* NextChar(const char16_t* q, const char16_t* end) {
  return q + ((q < end && REIsHighSurrogate(*q) && q + 1 < end && REIsLowSurrogate(q[1])) ? 2 : 1);
}

// The position count characters before q, not before top.
const char16_t* BackChars(const char16_t* q, int count, const char16_t* top) {
  for (; count > 0 && q > top; --count) {
    --q;
    if (q > top && REIsLowSurrogate(*q) && REIsHighSurrogate(q[-1])) --q;
  }
  return q;
}

}  // namespace

bool TREMatchEngine::Match(const char16_t* p) {
  FState.MarkIndex = -1;
  FState.ErrorIndex = -1;
  const char16_t* const end = FState.SearchEnd;
  if (p > end || end - p < FProgram.MinMatchLength) return false;
  const std::size_t length = static_cast<std::size_t>(FState.TextEnd - FState.TextTop);
  const int memoCount = FProgram.States.MemoCount();
  if (!FState.Memo.Fits(length, memoCount)) FState.Memo.Reset(length, memoCount);
  FState.Memo.Clear();
  const char16_t* last = end;
  if (!IsPreMatch(p, last)) return false;
  switch (FPlan.LeadMode) {
    case lcmSimple:
      return MatchSimple(p);
    case lcmTextTop:
      return Attempt(p);
    case lcmLineTop:
      return SearchLineTops(p, last);
    case lcmFirstLiteral:
    case lcmAnchor:
      return SearchOccurrences(p, last);
    default:
      return SearchEach(p, last);
  }
}

bool TREMatchEngine::IsPreMatch(const char16_t* p, const char16_t*& lastStart) const {
  const char16_t* const end = FState.SearchEnd;
  int length = 0;
  switch (FPlan.PreMatchMode) {
    case pmTail: {
      // Every match ends with the tail literal, so none begins after its
      // last occurrence. The range itself stays whole: a look-ahead may
      // still see past that occurrence.
      const char16_t* tail = FPlan.PreMatchSearch.GetItem(0).FindLast(p, end);
      if (tail == nullptr) return false;
      if (tail < lastStart) lastStart = tail;
      return true;
    }
    case pmExitst:
      return FPlan.PreMatchSearch.GetItem(0).Find(p, end, length) != nullptr;
    case pmBranch:
      for (int i = 0; i < FPlan.PreMatchSearch.GetCount(); ++i) {
        if (FPlan.PreMatchSearch.GetItem(i).Find(p, end, length) != nullptr) return true;
      }
      return false;
    default:
      return true;
  }
}

bool TREMatchEngine::IsLeadStrings(const char16_t* p) const {
  for (const TREOptimizeData* lead : FPlan.LeadStrings) {
    int length = 0;
    if (lead->Code->IsEqual(FState, p, length)) return true;
  }
  return false;
}

const char16_t* TREMatchEngine::AfterFailure(const char16_t* q) const {
  const char16_t* next = NextChar(q, FState.SearchEnd);
  return FState.NextStart != nullptr && FState.NextStart > next ? FState.NextStart : next;
}

bool TREMatchEngine::SearchEach(const char16_t* p, const char16_t* last) {
  const char16_t* const end = FState.SearchEnd;
  for (const char16_t* q = p; q <= last;) {
    if (FPlan.LeadMode == lcmMap) {
      // A position that passes holds a character, so it lies before end.
      // The scan reaches past last by the whole character there, so that a
      // surrogate pair at last is read as one.
      q = FPlan.LeadMap.Scan(q, last < end ? NextChar(last, end) : end);
      if (q == nullptr || q > last) return false;
      if (FPlan.LeadLiterals && !IsLeadStrings(q)) {
        q = NextChar(q, end);
        continue;
      }
    } else if (FPlan.LeadMode == lcmHasLead && !IsLeadStrings(q)) {
      q = NextChar(q, end);
      continue;
    }
    if (Attempt(q)) return true;
    q = AfterFailure(q);
  }
  return false;
}

bool TREMatchEngine::SearchLineTops(const char16_t* p, const char16_t* last) {
  const char16_t* const end = FState.SearchEnd;
  for (const char16_t* q = p;;) {
    if (Attempt(q)) return true;
    // The next line start after q (or at or after a verb's skip position)
    // follows the first line-break unit from there.
    const char16_t* from = q;
    if (FState.NextStart != nullptr && FState.NextStart - 1 > from) from = FState.NextStart - 1;
    while (from < end && !IsLineBreak(*from)) ++from;
    if (from >= end || from + 1 > last) return false;
    q = from + 1;
  }
}

// Each occurrence H of the searched literal allows the starts from H moved
// back by the back-off (in characters) up to H; the starts are tried in
// ascending order, none twice.
bool TREMatchEngine::SearchOccurrences(const char16_t* p, const char16_t* last) {
  const char16_t* const end = FState.SearchEnd;
  const bool lead = FPlan.LeadMode == lcmFirstLiteral;
  const TREQuickSearch& search = lead ? FPlan.LeadSearch : FPlan.PreMatchSearch.GetItem(0);
  const int backOff = lead ? FPlan.LeadBackOff : FPlan.AnchorBackOff;
  const int m = search.GetLength();
  const char16_t* next = p;  // the least start still to try
  for (const char16_t* from = p; from <= end;) {
    int length = 0;
    const char16_t* const h = search.Find(from, end, length);
    if (h == nullptr) return false;
    const char16_t* q = BackChars(h, backOff, FState.SearchTop);
    if (q < next) q = next;
    for (; q <= h && q <= last; q = next) {
      if (Attempt(q)) return true;
      next = AfterFailure(q);
    }
    if (q > last) return false;
    from = h + 1;
    // After a skip, an occurrence that begins a little before the skip
    // position may still hold starts from it on.
    if (FState.NextStart != nullptr && next - (m - 1) > from) from = next - (m - 1);
  }
  return false;
}

bool TREMatchEngine::MatchSimple(const char16_t* p) {
  const char16_t* const end = FState.SearchEnd;
  int length = 0;
  const char16_t* const h = FPlan.LeadSearch.Find(p, end, length);
  if (h == nullptr) return false;
  FState.ResetCaptures();
  TRECapture& whole = FState.Captures[0];
  whole.StartP = h;
  whole.StartPBuf = h;
  whole.EndP = h + length;
  whole.Success = true;
  FState.AttemptPos = static_cast<int>(h - FState.TextTop) + 1;
  return true;
}
