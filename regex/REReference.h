#pragma once

// Pattern items whose outcome depends on the search so far: back-references
// by number and by name, and "\G".

#include <string>

#include "regex/RECode.h"

// A back-reference: the text the group captured, compared at the position
// under the reference's own comparison options. A group that has not taken
// part matches nothing (not even the empty text).
class TREReferenceCode : public TRECode {
 public:
  // patternPos: where the reference was written, for errors found later.
  TREReferenceCode(int group, TREOptions options, int patternPos);

  int GetCharLength() const override { return -1; }
  bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const override;
  bool DependsOnCaptures() const override { return true; }

  int Group() const { return FGroup; }
  void SetGroup(int group) { FGroup = group; }
  int PatternPos() const { return FPatternPos; }
  TRECompareOptions CompareOptions() const { return FCompareOptions; }

 protected:
  // The group whose capture is compared.
  virtual int CapturingGroup(const TRESearchState&) const { return FGroup; }

 private:
  int FGroup;
  TRECompareOptions FCompareOptions;
  int FPatternPos;
};

// A back-reference by name: the first group of the name, or the group it
// links to when it has not taken part (duplicate names in alternatives).
class TRENamedReferenceCode final : public TREReferenceCode {
 public:
  TRENamedReferenceCode(std::u16string name, TREOptions options, int patternPos);
  const std::u16string& Name() const { return FName; }

 protected:
  int CapturingGroup(const TRESearchState& s) const override;

 private:
  std::u16string FName;
};

// "\G": where the previous match ended, or the search start.
class TREGlobalPosCode final : public TREZeroWidthCode {
 public:
  using TREZeroWidthCode::TREZeroWidthCode;
  bool IsAt(const TRESearchState& s, const char16_t* p) const override {
    return p == s.PreviousMatchEnd();
  }
};
