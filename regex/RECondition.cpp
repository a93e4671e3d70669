// The conditions of "(?(...)" at match time: whether a group, by number
// or by name, took part in the search state's captures, and whether the
// innermost subroutine call under way is of a given group.

#include "regex/RECondition.h"

#include "regex/REGroupTable.h"

bool TREIfThenReferenceCode::IsAt(const TRESearchState& s, const char16_t*) const {
  return FGroup < static_cast<int>(s.Captures.size()) && s.Captures[FGroup].Success;
}

bool TREIfThenNamedReferenceCode::IsAt(const TRESearchState& s, const char16_t*) const {
  return s.Groups->IndexOfMatchedName(FName, s.Captures.data()) >= 0;
}

bool TREInSubReferenceCode::IsAt(const TRESearchState& s, const char16_t*) const {
  const int called = s.CalledGroup();
  return called >= 0 && (FGroup == 0 || called == FGroup);
}

bool TREInSubNameReferenceCode::IsAt(const TRESearchState& s, const char16_t*) const {
  const int called = s.CalledGroup();
  return called > 0 && (*s.Groups)[called].Name == FName;
}
