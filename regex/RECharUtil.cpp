// The character helpers: the case table built once from the Unicode
// tables, the width and kana conversions (with the voiced half-width kana
// forms), folding of text under the comparison options, and the
// comparison of folded text with the subject.

#include "regex/RECharUtil.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "regex/UnicodeProp.h"

namespace {

// The fold of c under ignore case: the simple upper-case form of its simple
// lower-case form. The simple case mappings join characters into small
// sets ("K", "k" and KELVIN SIGN; "Σ", "σ" and "ς"), and every character of
// one set folds to the same character, so comparing folds compares sets.
char32_t CaseFoldOf(char32_t c) {
  return GetUnicodeUpperCase(GetUnicodeLowerCase(c));
}

// Cased letters lie in the first two planes.
constexpr char32_t kLastCased = 0x1FFFF;

struct TRECaseTable {
  std::array<char16_t, 0x10000> Fold{};
  // (fold, code point) for every code point that shares its fold with
  // another, the fold itself included, ordered.
  std::vector<std::pair<char32_t, char32_t>> Sets;
  TRECaseTable() {
    for (char32_t c = 0; c <= kLastCased; ++c) {
      // Most characters have no case mapping: one look-up tells.
      TUnicodeCharRecord record{};
      GetCharType(c, record);
      const char32_t fold = record.CaseDelta == 0 || REIsSurrogate(c) ? c : CaseFoldOf(c);
      // A simple case mapping stays within its plane.
      if (c < 0x10000) Fold[c] = static_cast<char16_t>(fold);
      if (fold == c) continue;
      Sets.emplace_back(fold, c);
      Sets.emplace_back(fold, fold);
    }
    std::sort(Sets.begin(), Sets.end());
    Sets.erase(std::unique(Sets.begin(), Sets.end()), Sets.end());
  }
  // The entries of the set that folds to fold (none when fold is alone).
  auto SetOf(char32_t fold) const {
    return std::equal_range(Sets.begin(), Sets.end(), std::make_pair(fold, char32_t{0}),
                            [](const auto& a, const auto& b) { return a.first < b.first; });
  }
};

const TRECaseTable& CaseTable() {
  static const auto table = std::make_unique<TRECaseTable>();
  return *table;
}

// Full-width forms of the half-width katakana and punctuation
// U+FF61..U+FF9F.
constexpr std::array<char16_t, 0x3F> kFullKana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;

// The voiced (mark U+FF9E) or semi-voiced (U+FF9F) full-width form of a
// full-width kana, or 0 when there is none.
char32_t VoicedForm(char32_t kana, char16_t mark) {
  const bool hFamily = kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0;
  if (mark == kHalfSemiVoicedMark) return hFamily ? kana + 2 : 0;
  if (hFamily) return kana + 1;
  if ((kana >= 0x30AB && kana <= 0x30C1 && (kana - 0x30AB) % 2 == 0) || kana == 0x30C4 ||
      kana == 0x30C6 || kana == 0x30C8)
    return kana + 1;
  switch (kana) {
    case 0x30A6:  // ウ -> ヴ
      return 0x30F4;
    case 0x30EF:  // ワ -> ヷ
      return 0x30F7;
    case 0x30F2:  // ヲ -> ヺ
      return 0x30FA;
    default:
      return 0;
  }
}

// Half-width forms of U+3000..U+30FF; a voiced kana maps to its base.
struct TREHalfKanaTable {
  std::array<char16_t, 0x100> Half{};
  TREHalfKanaTable() {
    for (char16_t h = 0xFF61; h <= 0xFF9F; ++h) {
      const char32_t full = kFullKana[h - 0xFF61];
      Half[full - 0x3000] = h;
      for (const char16_t mark : {kHalfVoicedMark, kHalfSemiVoicedMark}) {
        if (const char32_t voiced = VoicedForm(full, mark); voiced != 0) Half[voiced - 0x3000] = h;
      }
    }
    Half[0x3099 - 0x3000] = kHalfVoicedMark;
    Half[0x309A - 0x3000] = kHalfSemiVoicedMark;
  }
};

const TREHalfKanaTable& HalfKanaTable() {
  static const TREHalfKanaTable table;
  return table;
}

constexpr bool IsHalfKana(char32_t c) {
  return c >= 0xFF61 && c <= 0xFF9F;
}

// Kept here, where the comparisons inline it.
char32_t FoldCase(char32_t c) {
  return c < 0x10000 ? CaseTable().Fold[c] : CaseFoldOf(c);
}

}  // namespace

void REAppendCodePoint(std::u16string& text, char32_t c) {
  if (c < 0x10000) {
    text.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

char32_t RECaseFold(char32_t c) {
  return FoldCase(c);
}

std::u32string RECaseForms(char32_t c) {
  std::u32string forms(1, c);
  const auto [first, last] = CaseTable().SetOf(RECaseFold(c));
  for (auto it = first; it != last; ++it) {
    if (it->second != c) forms.push_back(it->second);
  }
  return forms;
}

std::vector<char32_t> RECasedCodePoints() {
  std::vector<char32_t> cased;
  for (const auto& [fold, c] : CaseTable().Sets) cased.push_back(c);
  std::sort(cased.begin(), cased.end());
  return cased;
}

char32_t REFullWidthForm(char32_t c) {
  if (c == 0x20) return 0x3000;
  if (c > 0x20 && c <= 0x7E && c != '\\') return c + 0xFEE0;
  if (IsHalfKana(c)) return kFullKana[c - 0xFF61];
  if (c == 0x309B) return 0x3099;
  if (c == 0x309C) return 0x309A;
  return c;
}

char32_t REHalfWidthForm(char32_t c) {
  if (c == 0x3000) return 0x20;
  if (c == 0xFFE5) return '\\';
  if (c >= 0xFF01 && c <= 0xFF5E && c != 0xFF3C) return c - 0xFEE0;
  if (c > 0x3000 && c <= 0x30FF) {
    const char16_t half = HalfKanaTable().Half[c - 0x3000];
    if (half != 0) return half;
  }
  return c;
}

char32_t REHiraganaForm(char32_t c) {
  if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE) return c - 0x60;
  return c;
}

char32_t REKatakanaForm(char32_t c) {
  if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) return c + 0x60;
  return c;
}

char32_t REReadFolded(const char16_t* p, const char16_t* end, TRECompareOptions options,
                      int& units) {
  char32_t c = REReadCodePoint(p, end, units);
  if (options & coIgnoreCase) c = FoldCase(c);
  if (options & coIgnoreWidth) {
    if (c >= 0x20 && c <= 0x7E) {
      c = REFullWidthForm(c);
    } else if (IsHalfKana(c)) {
      c = kFullKana[c - 0xFF61];
      if (p + 1 < end && (p[1] == kHalfVoicedMark || p[1] == kHalfSemiVoicedMark)) {
        if (const char32_t voiced = VoicedForm(c, p[1]); voiced != 0) {
          c = voiced;
          units = 2;
        }
      }
    }
  }
  if (options & coIgnoreKana) c = REKatakanaForm(c);
  return c;
}

std::u16string REFoldText(const std::u16string& text, TRECompareOptions options) {
  std::u16string result;
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    int units = 0;
    REAppendCodePoint(result, REReadFolded(p, end, options, units));
    p += units;
  }
  return result;
}

namespace {

// Code point by code point under any options: each side advances by the
// code units its own read takes.
bool MatchFolded(const char16_t* p, const char16_t* end, const std::u16string& text,
                 TRECompareOptions options, int& length) {
  const char16_t* s = p;
  const char16_t* t = text.data();
  const char16_t* const tEnd = t + text.size();
  while (t < tEnd) {
    if (s >= end) return false;
    int sUnits = 0;
    int tUnits = 0;
    const char32_t want = REReadCodePoint(t, tEnd, tUnits);
    if (REReadFolded(s, end, options, sUnits) != want) return false;
    s += sUnits;
    t += tUnits;
  }
  length = static_cast<int>(s - p);
  return true;
}

}  // namespace

bool REMatchText(const char16_t* p, const char16_t* end, const std::u16string& text,
                 TRECompareOptions options, int& length) {
  const std::size_t n = text.size();
  if (p > end) return false;
  if (static_cast<std::size_t>(end - p) < n) {
    // No folding makes a character take more code units in the stored text
    // than in the subject, so a shorter rest cannot hold the text.
    return false;
  }
  const char16_t* t = text.data();
  if (options == 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (p[i] != t[i]) return false;
    }
    length = static_cast<int>(n);
    return true;
  }
  if (options == coIgnoreCase) {
    const char16_t* fold = CaseTable().Fold.data();
    for (std::size_t i = 0; i < n; ++i) {
      const char16_t u = p[i];
      if (REIsSurrogate(u) || REIsSurrogate(t[i]))
        return MatchFolded(p, end, text, options, length);
      if (fold[u] != t[i]) return false;
    }
    length = static_cast<int>(n);
    return true;
  }
  return MatchFolded(p, end, text, options, length);
}

std::u16string RECaseVariants(char16_t folded) {
  if (REIsSurrogate(folded)) return {};
  std::u16string result(1, folded);
  for (const char32_t c : RECaseForms(folded)) {
    if (c != folded) result.push_back(static_cast<char16_t>(c));
  }
  return result;
}

bool REIsLetterOrMark(char32_t c) {
  const TUnicodeProperty general = GetUnicodeGeneralCategory(c);
  return general == upL || general == upM;
}

bool REIsWordChar(char32_t c, bool legacy) {
  if (legacy || c < 0x80)
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  if (REIsLetterOrMark(c)) return true;
  const TUnicodeProperty category = GetUnicodeCategory(c);
  return category == upNd || category == upPc;
}
