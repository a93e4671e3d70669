// Literal search at work: compiles a literal (folded under its options)
// into Sunday's shift table and, where few subject code units can stand at
// one of its places, the rarest such place to scan for; finds the first
// or last occurrence in a range. A collection keeps one searcher per
// literal of a pre-check.

#include "regex/REQuickSearch.h"

#include <algorithm>

#include "regex/RECharUtil.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How often a code unit is met in the mixed Japanese and English text the
// engine reads: lower is rarer. A rough ranking is enough to pick which
// unit of a literal to scan for.
int Commonness(char16_t c) {
  if (c == ' ' || c == 'e' || c == 't' || c == 'a' || c == 'o' || c == 'i' || c == 'n' ||
      c == 's' || c == 'r' || c == 'h' || c == 'l')
    return 6;
  if (c == '<' || c == '>' || c == '"' || c == '=' || c == '/' || c == '\n' || c == '\r' ||
      c == '\t' || c == ',' || c == '.')
    return 5;
  if (c >= 0x3040 && c <= 0x309F) return 5;  // hiragana
  if (c >= 0x3000 && c <= 0x303F) return 5;  // CJK punctuation
  if (c < 0x80) return 4;
  if (c >= 0x30A0 && c <= 0x30FF) return 3;  // katakana
  return 2;
}

}  // namespace

const char16_t* REScanUnits(const char16_t* p, const char16_t* end, const char16_t* units,
                            int count) {
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi16(static_cast<short>(units[0]));
  const __m128i b = _mm_set1_epi16(static_cast<short>(units[count > 1 ? 1 : 0]));
  const __m128i c = _mm_set1_epi16(static_cast<short>(units[count > 2 ? 2 : 0]));
  const __m128i d = _mm_set1_epi16(static_cast<short>(units[count > 3 ? 3 : 0]));
  for (; end - p >= 8; p += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(v, a), _mm_cmpeq_epi16(v, b));
    if (count > 2)
      hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi16(v, c), _mm_cmpeq_epi16(v, d)));
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
  }
#endif
  for (; p < end; ++p) {
    for (int i = 0; i < count; ++i) {
      if (*p == units[i]) return p;
    }
  }
  return nullptr;
}

char32_t TREQuickSearch::FoldedAt(const char16_t* q, const char16_t* end, int& units) const {
  if (FOptions == 0) return REReadCodePoint(q, end, units);
  return REReadFolded(q, end, FOptions, units);
}

void TREQuickSearch::Compile(const std::u16string& text, TRECompareOptions options) {
  FOptions = options;
  FFolded = REFoldText(text, FOptions);
  const int m = static_cast<int>(FFolded.size());
  FShift.fill(m);
  for (int i = 0; i < m; ++i) FShift[FFolded[i] & 0xFF] = m - i;
  FRareIndex = -1;
  FRareUnits.clear();
  FFirstFolded = 0;
  if (m > 0) {
    int units = 0;
    FFirstFolded = REReadCodePoint(FFolded.data(), FFolded.data() + m, units);
  }
  // Case folding keeps every BMP unit a BMP unit and every pair a pair, so
  // the subject units line up with the folded text; width and kana folding
  // need not, and are searched place by place.
  if (FOptions == 0 || FOptions == coIgnoreCase) {
    int best = 1 << 30;
    for (int i = 0; i < m; ++i) {
      const char16_t c = FFolded[i];
      if (REIsSurrogate(c)) {
        if (FOptions != 0) {
          FRareIndex = -1;
          break;
        }
        continue;
      }
      const std::u16string variants = FOptions == 0 ? std::u16string(1, c) : RECaseVariants(c);
      if (variants.empty() || variants.size() > 4) continue;
      const int score = Commonness(c) * 8 + static_cast<int>(variants.size());
      if (score < best) {
        best = score;
        FRareIndex = i;
        FRareUnits = variants;
      }
    }
  }
}

bool TREQuickSearch::MatchAt(const char16_t* q, const char16_t* end, int& length) const {
  return REMatchText(q, end, FFolded, FOptions, length);
}

const char16_t* TREQuickSearch::Find(const char16_t* p, const char16_t* end, int& length) const {
  length = 0;
  const int m = static_cast<int>(FFolded.size());
  if (end - p < m) return nullptr;
  if (m == 0) return p;
  if (FRareIndex >= 0) return ScanRare(p, end, length);
  if (FOptions != 0) return ScanFolded(p, end, length);
  return ScanSunday(p, end, length);
}

const char16_t* TREQuickSearch::ScanRare(const char16_t* p, const char16_t* end,
                                         int& length) const {
  const int m = static_cast<int>(FFolded.size());
  const char16_t* const units = FRareUnits.data();
  const int count = static_cast<int>(FRareUnits.size());
  // The rare unit of an occurrence at q lies at q + FRareIndex, and the
  // last q at which the text still fits is end - m.
  const char16_t* const last = end - m + FRareIndex + 1;
  for (const char16_t* r = p + FRareIndex; r < last; ++r) {
    r = REScanUnits(r, last, units, count);
    if (r == nullptr) return nullptr;
    if (MatchAt(r - FRareIndex, end, length)) return r - FRareIndex;
  }
  return nullptr;
}

const char16_t* TREQuickSearch::ScanSunday(const char16_t* p, const char16_t* end,
                                           int& length) const {
  const int m = static_cast<int>(FFolded.size());
  const char16_t* const folded = FFolded.data();
  for (const char16_t* q = p; q <= end - m;) {
    if (std::equal(folded, folded + m, q)) {
      length = m;
      return q;
    }
    if (q + m >= end) return nullptr;
    q += FShift[q[m] & 0xFF];
  }
  return nullptr;
}

// Width and kana folding: each place is tried, its first folded code
// point compared before the whole text.
const char16_t* TREQuickSearch::ScanFolded(const char16_t* p, const char16_t* end,
                                           int& length) const {
  for (const char16_t* q = p; q < end; ++q) {
    int units = 1;
    if (FoldedAt(q, end, units) == FFirstFolded && MatchAt(q, end, length)) return q;
  }
  return nullptr;
}

const char16_t* TREQuickSearch::FindLast(const char16_t* p, const char16_t* end) const {
  const int m = static_cast<int>(FFolded.size());
  if (end - p < m) return nullptr;
  for (const char16_t* q = end - m; q >= p; --q) {
    if (FRareIndex >= 0 && FRareUnits.find(q[FRareIndex]) == std::u16string::npos) continue;
    int length = 0;
    if (MatchAt(q, end, length)) return q;
  }
  return nullptr;
}

TREQuickSearch& TREQuickSearchCollection::Add() {
  FItems.push_back(std::make_unique<TREQuickSearch>());
  return *FItems.back();
}
