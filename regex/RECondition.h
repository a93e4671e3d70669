#pragma once

// The conditions of "(?(...)yes|no)" that test the search state rather
// than the text: whether a group took part, and whether a subroutine call
// is under way. Each is a zero-width item that the matcher tests in place.

#include <string>

#include "regex/RECode.h"

class TREConditionCode : public TREZeroWidthCode {
 public:
  using TREZeroWidthCode::TREZeroWidthCode;
};

// "(?(n)": group n exists and its current capture took part.
class TREIfThenReferenceCode final : public TREConditionCode {
 public:
  TREIfThenReferenceCode(int group) : TREConditionCode(), FGroup(group) {}
  bool IsAt(const TRESearchState& s, const char16_t* p) const override;
  bool DependsOnCaptures() const override { return true; }
  int Group() const { return FGroup; }

 private:
  int FGroup;
};

// "(?(<name>)" and "(?('name')": some group of that name took part.
class TREIfThenNamedReferenceCode final : public TREConditionCode {
 public:
  TREIfThenNamedReferenceCode(std::u16string name) : TREConditionCode(), FName(std::move(name)) {}
  bool IsAt(const TRESearchState& s, const char16_t* p) const override;
  bool DependsOnCaptures() const override { return true; }
  const std::u16string& Name() const { return FName; }

 private:
  std::u16string FName;
};

// "(?(R)": inside any subroutine call; "(?(Rn)": the innermost call is a
// call of group n.
class TREInSubReferenceCode final : public TREConditionCode {
 public:
  TREInSubReferenceCode(int group) : TREConditionCode(), FGroup(group) {}
  bool IsAt(const TRESearchState& s, const char16_t* p) const override;
  int Group() const { return FGroup; }

 private:
  int FGroup;
};

// "(?(R&name)": the innermost call's group has that name.
class TREInSubNameReferenceCode final : public TREConditionCode {
 public:
  TREInSubNameReferenceCode(std::u16string name) : TREConditionCode(), FName(std::move(name)) {}
  bool IsAt(const TRESearchState& s, const char16_t* p) const override;
  const std::u16string& Name() const { return FName; }

 private:
  std::u16string FName;
};
