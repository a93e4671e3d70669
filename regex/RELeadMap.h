#pragma once

// The characters a match can begin with: a positive set (characters,
// literal heads and bracket classes at the start of the pattern) and the
// negated bracket classes there. A negated class lets a match begin with
// any character it does not list, so a character is refused only when it
// is outside the positive set and every negated class lists it. Finish
// turns all this into one bit per BMP code unit, so a test during a search
// is one read; a surrogate pair is decoded and asked of the sets.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "regex/RECharMap.h"

class TRELeadMap {
 public:
  // Adds c, and the characters equal to it under options, to the positive
  // set.
  void Add(char32_t c, TRECompareOptions options);
  // Adds a bracket class by its set of members (which already holds the
  // folded forms): to the positive set, or, for a negated class, as one
  // more negated class. The map must outlive this one.
  void AddClass(const TRECharMap& members, bool positive);
  // Adds one BMP code unit that is no surrogate, as it stands, to the
  // positive set (cheaper than Add for units far apart).
  void AddUnit(char16_t c);
  // Adds every character that test accepts (a class whose members are not
  // all listed in a map) to the positive set.
  void AddTest(std::function<bool(char32_t)> test);
  // Builds the per-unit bitmap; call once all members are added.
  void Finish();
  // Can a match begin with the character at p (before end)?
  bool IsExists(const char16_t* p, const char16_t* end) const {
    const char16_t c = *p;
    if (c < 0xD800 || c > 0xDFFF) return (FBits[c >> 6] >> (c & 63)) & 1;
    return IsExistsSlow(p, end);
  }
  // The first position from p before end that passes, or null.
  const char16_t* Scan(const char16_t* p, const char16_t* end) const;
  void Clear();
  bool UsedPositive() const { return FUsedPositive; }
  bool UsedNegative() const { return FUsedNegative; }

 private:
  bool Test(char32_t c) const;
  bool InPositive(char32_t c) const;
  // Does every negated class list c?
  bool InEveryNegative(char32_t c) const;
  bool IsExistsSlow(const char16_t* p, const char16_t* end) const;
  // Marks in the bitmap every BMP member of set.
  void Mark(const TRECharMap& set);
  // Clears in the bitmap every BMP character that all negated classes list.
  void ClearCommonNegatives();

  TRECharMap FPositive;
  std::vector<const TRECharMap*> FPositiveClasses;
  std::vector<const TRECharMap*> FNegativeClasses;
  std::vector<std::function<bool(char32_t)>> FTests;
  std::u16string FAddedUnits;
  bool FUsedPositive = false;
  bool FUsedNegative = false;
  std::vector<std::uint64_t> FBits;
  // The units that pass when they are few: the scan then looks for them a
  // vector at a time.
  std::u16string FUnits;
};
