#include "regex/RECondition.h"

bool TREIfThenReferenceCode::IsAt(const char16_t*) const {
  return FGroup < Groups().Count() && Groups().GetItems(FGroup).GetSuccess();
}

bool TREIfThenNamedReferenceCode::IsAt(const char16_t*) const {
  return Groups().IndexOfMatchedName(FName) >= 0;
}

bool TREInSubReferenceCode::IsAt(const char16_t*) const {
  const int called = CalledGroup();
  return called >= 0 && (FGroup == 0 || called == FGroup);
}

bool TREInSubNameReferenceCode::IsAt(const char16_t*) const {
  const int called = CalledGroup();
  return called > 0 && Groups().GetItems(called).GetName() == FName;
}
