// The search: takes a start position and the strategies Optimize chose,
// runs the pre-check once, and tries attempts only at the positions the
// lead mode allows, in ascending order, so that the first success is the
// leftmost match. After a failed attempt a skip position set by a verb
// moves the next attempt on.

#include "regex/QuilRegExpW.h"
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
  FOwner.FMarkIndex = -1;
  FOwner.FErrorIndex = -1;
  const char16_t* const end = FOwner.FSearchEndP;
  if (p > end || end - p < FOwner.FMinMatchLength) return false;
  const std::size_t length = static_cast<std::size_t>(FOwner.FTextEndP - FOwner.FTextTopP);
  const int memoCount = FOwner.FStateList->MemoCount();
  if (!FMemo.Fits(length, memoCount)) FMemo.Reset(length, memoCount);
  FMemo.Clear();
  const char16_t* last = end;
  if (!IsPreMatch(p, last)) return false;
  switch (FLeadCharMode) {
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

bool TREMatchEngine::IsPreMatch(const char16_t* p, const char16_t*& lastStart) {
  const char16_t* const end = FOwner.FSearchEndP;
  const int length = static_cast<int>(end - p);
  switch (FPreMatchMode) {
    case pmTail: {
      // Every match ends with the tail literal, so none begins after its
      // last occurrence. The range itself stays whole: a look-ahead may
      // still see past that occurrence.
      const char16_t* tail = FPreMatchSearch.GetItem(0).FindLast(p, end);
      if (tail == nullptr) return false;
      if (tail < lastStart) lastStart = tail;
      return true;
    }
    case pmExitst:
      return FPreMatchSearch.GetItem(0).Exec(p, length);
    case pmBranch:
      for (int i = 0; i < FPreMatchSearch.GetCount(); ++i) {
        if (FPreMatchSearch.GetItem(i).Exec(p, length)) return true;
      }
      return false;
    default:
      return true;
  }
}

bool TREMatchEngine::IsLeadStrings(const char16_t* p) const {
  for (const TREOptimizeData* lead : FLeadStrings) {
    int length = 0;
    if (lead->Code->IsEqual(p, length)) return true;
  }
  return false;
}

const char16_t* TREMatchEngine::AfterFailure(const char16_t* q) const {
  const char16_t* next = NextChar(q, FOwner.FSearchEndP);
  return FNextStart != nullptr && FNextStart > next ? FNextStart : next;
}

bool TREMatchEngine::SearchEach(const char16_t* p, const char16_t* last) {
  const char16_t* const end = FOwner.FSearchEndP;
  for (const char16_t* q = p; q <= last;) {
    if (FLeadCharMode == lcmMap) {
      // A position that passes holds a character, so it lies before end.
      // The scan reaches past last by the whole character there, so that a
      // surrogate pair at last is read as one.
      q = FLeadMap.Scan(q, last < end ? NextChar(last, end) : end);
      if (q == nullptr || q > last) return false;
      if (FLeadLiterals && !IsLeadStrings(q)) {
        q = NextChar(q, end);
        continue;
      }
    } else if (FLeadCharMode == lcmHasLead && !IsLeadStrings(q)) {
      q = NextChar(q, end);
      continue;
    }
    if (Attempt(q)) return true;
    q = AfterFailure(q);
  }
  return false;
}

bool TREMatchEngine::SearchLineTops(const char16_t* p, const char16_t* last) {
  const char16_t* const end = FOwner.FSearchEndP;
  for (const char16_t* q = p;;) {
    if (Attempt(q)) return true;
    // The next line start after q (or at or after a verb's skip position)
    // follows the first line-break unit from there.
    const char16_t* from = q;
    if (FNextStart != nullptr && FNextStart - 1 > from) from = FNextStart - 1;
    while (from < end && !IsLineBreak(*from)) ++from;
    if (from >= end || from + 1 > last) return false;
    q = from + 1;
  }
}

// Each occurrence H of the searched literal allows the starts from H moved
// back by the back-off (in characters) up to H; the starts are tried in
// ascending order, none twice.
bool TREMatchEngine::SearchOccurrences(const char16_t* p, const char16_t* last) {
  const char16_t* const end = FOwner.FSearchEndP;
  const bool lead = FLeadCharMode == lcmFirstLiteral;
  TREQuickSearch& search = lead ? FLeadSearch : FPreMatchSearch.GetItem(0);
  const int backOff = lead ? FLeadBackOff : FAnchorBackOff;
  const int m = search.GetLength();
  const char16_t* next = p;  // the least start still to try
  for (const char16_t* from = p; from <= end;) {
    if (!search.Exec(from, static_cast<int>(end - from))) return false;
    const char16_t* const h = search.GetMatchP();
    const char16_t* q = BackChars(h, backOff, FOwner.FSearchTopP);
    if (q < next) q = next;
    for (; q <= h && q <= last; q = next) {
      if (Attempt(q)) return true;
      next = AfterFailure(q);
    }
    if (q > last) return false;
    from = h + 1;
    // After a skip, an occurrence that begins a little before the skip
    // position may still hold starts from it on.
    if (FNextStart != nullptr && next - (m - 1) > from) from = next - (m - 1);
  }
  return false;
}

bool TREMatchEngine::MatchSimple(const char16_t* p) {
  const char16_t* const end = FOwner.FSearchEndP;
  if (!FLeadSearch.Exec(p, static_cast<int>(end - p))) return false;
  const char16_t* const h = FLeadSearch.GetMatchP();
  FOwner.FGroups.ResetCaptures();
  TRECapture& whole = *FCaptures[0];
  whole.StartP = h;
  whole.StartPBuf = h;
  whole.EndP = h + FLeadSearch.GetMatchLength();
  whole.Success = true;
  FOwner.FAttemptPos = static_cast<int>(h - FOwner.FTextTopP) + 1;
  return true;
}
