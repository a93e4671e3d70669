// TRELeadMap at work: gathering what a match can begin with (positive:
// characters, class members, code units and tests; negative: the members
// of negated classes), turning both into one bit per BMP code unit, and
// scanning a subject for the next position that passes.

#include "regex/RELeadMap.h"

#include <algorithm>

#include "regex/RECharUtil.h"
#include "regex/REQuickSearch.h"

void TRELeadMap::Add(char32_t c, TRECompareOptions options) {
  FPositive.Add(c, options);
  FUsedPositive = true;
}

void TRELeadMap::AddClass(const TRECharMap& members, bool positive) {
  (positive ? FPositiveClasses : FNegativeClasses).push_back(&members);
  (positive ? FUsedPositive : FUsedNegative) = true;
}

void TRELeadMap::AddUnit(char16_t c) {
  FAddedUnits += c;
  FUsedPositive = true;
}

void TRELeadMap::AddTest(std::function<bool(char32_t)> test) {
  FTests.push_back(std::move(test));
  FUsedPositive = true;
}

void TRELeadMap::Clear() {
  FPositive.Clear();
  FPositiveClasses.clear();
  FNegativeClasses.clear();
  FTests.clear();
  FAddedUnits.clear();
  FUsedPositive = false;
  FUsedNegative = false;
  FBits.clear();
  FUnits.clear();
}

bool TRELeadMap::InPositive(char32_t c) const {
  if (FPositive.Contains(c)) return true;
  if (c <= 0xFFFF && FAddedUnits.find(static_cast<char16_t>(c)) != std::u16string::npos)
    return true;
  if (std::any_of(FTests.begin(), FTests.end(), [c](const auto& test) { return test(c); }))
    return true;
  return std::any_of(FPositiveClasses.begin(), FPositiveClasses.end(),
                     [c](const TRECharMap* set) { return set->Contains(c); });
}

bool TRELeadMap::InEveryNegative(char32_t c) const {
  return std::all_of(FNegativeClasses.begin(), FNegativeClasses.end(),
                     [c](const TRECharMap* set) { return set->Contains(c); });
}

bool TRELeadMap::Test(char32_t c) const {
  if (FUsedPositive && InPositive(c)) return true;
  return FUsedNegative && !InEveryNegative(c);
}

// A surrogate: the pair's code point, or the unit alone for items that
// test single code units.
bool TRELeadMap::IsExistsSlow(const char16_t* p, const char16_t* end) const {
  int units = 0;
  return Test(REReadCodePoint(p, end, units)) || Test(*p);
}

void TRELeadMap::Mark(const TRECharMap& set) {
  if (set.Count() == 0) return;
  const char32_t last = std::min<char32_t>(set.Greatest(), 0xFFFF);
  for (char32_t c = set.Least(); c <= last; ++c) {
    if (set.Contains(c)) FBits[c >> 6] |= std::uint64_t{1} << (c & 63);
  }
}

void TRELeadMap::ClearCommonNegatives() {
  // A character all negated classes list lies within the range of each.
  char32_t first = 0;
  char32_t last = 0xFFFF;
  for (const TRECharMap* set : FNegativeClasses) {
    if (set->Count() == 0) return;
    first = std::max(first, set->Least());
    last = std::min(last, set->Greatest());
  }
  for (char32_t c = first; c <= last; ++c) {
    if (InEveryNegative(c)) FBits[c >> 6] &= ~(std::uint64_t{1} << (c & 63));
  }
}

void TRELeadMap::Finish() {
  // With negated classes: everything but what all of them list; then the
  // members of the positive set in any case.
  FBits.assign(0x10000 / 64, FUsedNegative ? ~std::uint64_t{0} : 0);
  if (FUsedNegative) ClearCommonNegatives();
  Mark(FPositive);
  for (const TRECharMap* set : FPositiveClasses) Mark(*set);
  for (char16_t c : FAddedUnits) FBits[c >> 6] |= std::uint64_t{1} << (c & 63);
  for (const auto& test : FTests) {
    for (char32_t c = 0; c < 0x10000; ++c) {
      if (test(c)) FBits[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
  }
  FUnits.clear();
  if (FUsedNegative) return;
  for (std::size_t w = 0; w < FBits.size(); ++w) {
    for (std::uint64_t bits = FBits[w]; bits != 0; bits &= bits - 1) {
      const auto c = static_cast<char16_t>(w * 64 + __builtin_ctzll(bits));
      if (REIsSurrogate(c) || FUnits.size() == 4) {
        FUnits.clear();
        return;
      }
      FUnits.push_back(c);
    }
  }
  // A member above U+FFFF begins with a high surrogate, which the bitmap
  // does not hold.
  const bool high = !FTests.empty() || FPositive.Greatest() > 0xFFFF ||
                    std::any_of(FPositiveClasses.begin(), FPositiveClasses.end(),
                                [](const TRECharMap* set) { return set->Greatest() > 0xFFFF; });
  if (high) FUnits.clear();
}

const char16_t* TRELeadMap::Scan(const char16_t* p, const char16_t* end) const {
  if (!FUnits.empty()) return REScanUnits(p, end, FUnits.data(), static_cast<int>(FUnits.size()));
  for (; p < end; ++p) {
    if (IsExists(p, end)) return p;
  }
  return nullptr;
}
