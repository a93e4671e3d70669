// TRECharMap at work: adding code points with every form that compares
// equal under the comparison options, ranges folded only where they hold
// foldable code points, and the low bitmap and high pages that a test
// reads.

#include "regex/RECharMap.h"

#include <algorithm>
#include <bit>

#include "regex/RECharUtil.h"

void TRECharMap::Add(char32_t c, TRECompareOptions options, int) {
  InternalAdd(c);
  if (options == 0) return;
  // The forms of a character form a small closed set (for example "a",
  // "A", "Ａ", "ａ" when both case and width are ignored); walk it until no
  // new form turns up.
  char32_t pending[16];
  int count = 0;
  pending[count++] = c;
  char32_t seen[16];
  int seenCount = 0;
  seen[seenCount++] = c;
  while (count > 0) {
    const char32_t x = pending[--count];
    // Under case folding every character the case mappings join to x.
    std::u32string forms = (options & coIgnoreCase) ? RECaseForms(x) : std::u32string();
    if (options & coIgnoreWidth) {
      forms += REFullWidthForm(x);
      const char32_t half = REHalfWidthForm(x);
      if (REFullWidthForm(half) == x) {
        forms += half;
      } else {
        // Only part of x (the base of a voiced kana, "\" for "￥"): a
        // member, but its own forms are not those of x.
        InternalAdd(half);
      }
    }
    if (options & coIgnoreKana) {
      forms += REHiraganaForm(x);
      forms += REKatakanaForm(x);
    }
    for (const char32_t form : forms) {
      if (std::find(seen, seen + seenCount, form) != seen + seenCount || seenCount == 16) continue;
      seen[seenCount++] = form;
      pending[count++] = form;
      InternalAdd(form);
    }
  }
}

namespace {

// Every code point that some folding joins to another code point, in
// ascending order: the cased letters, and the characters that width and
// kana folding touch (all below U+10000). Computed once per process.
const std::vector<char32_t>& FoldableCodePoints() {
  static const std::vector<char32_t> foldable = [] {
    std::vector<char32_t> result = RECasedCodePoints();
    for (char32_t c = 0; c < 0x10000; ++c) {
      if (REFullWidthForm(c) != c || REHalfWidthForm(c) != c || REHiraganaForm(c) != c ||
          REKatakanaForm(c) != c)
        result.push_back(c);
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
  }();
  return foldable;
}

}  // namespace

void TRECharMap::AddRange(char32_t from, char32_t to, TRECompareOptions options) {
  if (to < from) return;
  FLeastAll = std::min(FLeastAll, from);
  FGreatestAll = std::max(FGreatestAll, to);
  if (from < 0x100) SetBits(FLow, from, std::min<char32_t>(to, 0xFF));
  for (char32_t first = std::max<char32_t>(from, 0x100); first <= to;) {
    const char32_t last = std::min<char32_t>(to, first | 0xFF);
    SetBits(PageOf(first), first, last);
    FLeast = std::min(FLeast, first);
    FGreatest = std::max(FGreatest, last);
    first = last + 1;
  }
  if (options == 0) return;
  const std::vector<char32_t>& foldable = FoldableCodePoints();
  for (auto it = std::lower_bound(foldable.begin(), foldable.end(), from);
       it != foldable.end() && *it <= to; ++it) {
    Add(*it, options);
  }
}

void TRECharMap::SetBits(TPage& words, char32_t from, char32_t to) {
  for (char32_t c = from; c <= to;) {
    // The bits of c..to that lie in c's word.
    const char32_t wordLast = std::min<char32_t>(to, c | 63);
    const int low = static_cast<int>(c & 63);
    const int count = static_cast<int>(wordLast - c) + 1;
    const std::uint64_t mask = (count == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << count) - 1))
                               << low;
    std::uint64_t& word = words[(c >> 6) & 3];
    FCount += std::popcount(mask & ~word);
    word |= mask;
    c = wordLast + 1;
  }
}

TRECharMap::TPage& TRECharMap::PageOf(char32_t c) {
  FHasHigh = true;
  const char32_t pageNo = c >> 8;
  if (FPageIndex.empty()) {
    FFirstPage = pageNo;
    FPageIndex.assign(1, 0);
  } else if (pageNo < FFirstPage) {
    FPageIndex.insert(FPageIndex.begin(), FFirstPage - pageNo, 0);
    FFirstPage = pageNo;
  } else if (pageNo >= FFirstPage + FPageIndex.size()) {
    FPageIndex.resize(pageNo - FFirstPage + 1, 0);
  }
  std::uint16_t& slot = FPageIndex[pageNo - FFirstPage];
  if (slot == 0) {
    slot = static_cast<std::uint16_t>(FPages.size());
    FPages.push_back(TPage{});
  }
  return FPages[slot];
}

void TRECharMap::InternalAdd(char32_t c) {
  FLeastAll = std::min(FLeastAll, c);
  FGreatestAll = std::max(FGreatestAll, c);
  if (c < 0x100) {
    SetBits(FLow, c, c);
    return;
  }
  SetBits(PageOf(c), c, c);
  FLeast = std::min(FLeast, c);
  FGreatest = std::max(FGreatest, c);
}

bool TRECharMap::IsExists(const char16_t* p, const char16_t* end) const {
  int units = 0;
  return Contains(REReadCodePoint(p, end, units));
}

void TRECharMap::Clear() {
  *this = TRECharMap();
}

std::vector<std::u16string> TRECharMap::MapToList() const {
  std::vector<std::u16string> result;
  const auto addIfMember = [&](char32_t c) {
    if (!Contains(c)) return;
    std::u16string text;
    REAppendCodePoint(text, c);
    result.push_back(std::move(text));
  };
  for (char32_t c = 0; c < 0x100; ++c) addIfMember(c);
  if (FHasHigh) {
    for (char32_t c = FLeast; c <= FGreatest; ++c) addIfMember(c);
  }
  return result;
}
