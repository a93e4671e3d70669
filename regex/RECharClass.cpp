#include "regex/RECharClass.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "regex/RECharUtil.h"

bool REIsWordChar(char32_t c, bool legacy) {
  if (legacy || c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) &
          (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

bool REIsDigitChar(char32_t c, bool legacy) {
  if (legacy || c < 0x80) return c >= '0' && c <= '9';
  return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool REIsSpaceChar(char32_t c, bool legacy) {
  if (c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D) return true;
  if (legacy) return c == 0x20;
  return c == 0x85 || (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_Z_MASK) != 0;
}

bool REIsHorizontalSpaceChar(char32_t c) {
  return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool REIsVerticalSpaceChar(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

TREClassItemCode::TREClassItemCode(TQuilRegExp* owner, bool negative, bool codeUnitOnly)
    : TRECode(owner), FNegative(negative), FCodeUnitOnly(codeUnitOnly) {}

bool TREClassItemCode::IsEqual(const char16_t* p, int& length) const {
  const char16_t* const end = SearchEnd();
  if (p >= end) return false;
  int units = 1;
  const char32_t c = FCodeUnitOnly ? static_cast<char32_t>(*p) : REReadCodePoint(p, end, units);
  if (IsMember(c) == FNegative) return false;
  length = units;
  return true;
}

TREWordCharCode::TREWordCharCode(TQuilRegExp* owner, bool negative, TREOptions options)
    : TREClassItemCode(owner, negative, false),
      FLegacy(options.Contains(roDefinedCharClassLegacy)) {}

TREDigitCharCode::TREDigitCharCode(TQuilRegExp* owner, bool negative, TREOptions options)
    : TREClassItemCode(owner, negative, false),
      FLegacy(options.Contains(roDefinedCharClassLegacy)) {}

TRESpaceCharCode::TRESpaceCharCode(TQuilRegExp* owner, bool negative, TREOptions options)
    : TREClassItemCode(owner, negative, false),
      FLegacy(options.Contains(roDefinedCharClassLegacy)) {}

bool TRELineBreakCharCode::IsEqual(const char16_t* p, int& length) const {
  const char16_t* const end = SearchEnd();
  if (p >= end || !IsLineBreak(*p)) return false;
  length = (*p == 0x0D && p + 1 < end && p[1] == 0x0A) ? 2 : 1;
  return true;
}

TRECharClassCode::TRECharClassCode(TQuilRegExp* owner, bool negative, TREOptions options)
    : TRECode(owner),
      FNegative(negative),
      // Width folding of class members is not supported; case and kana are.
      FCompareOptions(
          static_cast<TRECompareOptions>(REGetCompareOptions(options) & ~coIgnoreWidth)) {}

namespace {

// Every code point whose simple upper or lower case form differs from it,
// in ascending order; computed once per process.
const std::vector<char32_t>& CasedCodePoints() {
  static const std::vector<char32_t> cased = [] {
    std::vector<char32_t> result;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
      if (u_toupper(c) != c || u_tolower(c) != c) result.push_back(static_cast<char32_t>(c));
    }
    return result;
  }();
  return cased;
}

}  // namespace

void TRECharClassCode::Add(char32_t from, char32_t to) {
  if (FAddCount++ == 0) FFirst = {from, to};
  FRanges.emplace_back(from, to);
  if (FCompareOptions & coIgnoreCase) {
    // Only cased code points have other forms; visiting just those keeps a
    // wide range cheap.
    const auto& cased = CasedCodePoints();
    for (auto it = std::lower_bound(cased.begin(), cased.end(), from);
         it != cased.end() && *it <= to; ++it) {
      AddFolded(*it);
    }
  }
  if (FCompareOptions & coIgnoreKana) {
    for (char32_t c = std::max<char32_t>(from, 0x3041); c <= std::min<char32_t>(to, 0x30FE); ++c)
      AddFolded(c);
  }
}

void TRECharClassCode::AddFolded(char32_t c) {
  const auto add = [this, c](char32_t variant) {
    if (variant != c) FRanges.emplace_back(variant, variant);
  };
  if (FCompareOptions & coIgnoreCase) {
    add(static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))));
    add(static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
  }
  if (FCompareOptions & coIgnoreKana) {
    if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) add(c + 0x60);
    if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE) add(c - 0x60);
  }
}

void TRECharClassCode::Finish() {
  std::sort(FRanges.begin(), FRanges.end());
  std::vector<std::pair<char32_t, char32_t>> merged;
  for (const auto& range : FRanges) {
    if (!merged.empty() && range.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, range.second);
    } else {
      merged.push_back(range);
    }
  }
  FRanges = std::move(merged);
  for (const auto& [from, to] : FRanges) {
    for (char32_t c = from; c <= to && c < 0x100; ++c)
      FLowMap[c >> 6] |= std::uint64_t{1} << (c & 63);
  }
}

bool TRECharClassCode::IsSingleChar(char32_t& c) const {
  if (FNegative || !FItems.empty() || FAddCount != 1 || FFirst.first != FFirst.second) return false;
  c = FFirst.first;
  return true;
}

bool TRECharClassCode::InMap(char32_t c) const {
  if (c < 0x100) return (FLowMap[c >> 6] >> (c & 63)) & 1;
  auto it = std::upper_bound(FRanges.begin(), FRanges.end(), std::make_pair(c, char32_t{0x10FFFF}));
  if (it == FRanges.begin()) return false;
  --it;
  return c >= it->first && c <= it->second;
}

bool TRECharClassCode::IsEqual(const char16_t* p, int& length) const {
  const char16_t* const end = SearchEnd();
  if (p >= end) return false;
  int units = 0;
  const char32_t c = REReadCodePoint(p, end, units);
  bool member = InMap(c);
  for (auto it = FItems.begin(); !member && it != FItems.end(); ++it) {
    int itemLength = 0;
    member = (*it)->IsEqual(p, itemLength);
  }
  if (member == FNegative) return false;
  length = units;
  return true;
}
