#include "regex/RECharUtil.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct TREUpperCaseTable {
  std::array<char16_t, 0x10000> Upper{};
  // (upper-case form, unit) for every unit that is not its own upper case,
  // ordered by the upper-case form.
  std::vector<std::pair<char16_t, char16_t>> Lowered;
  TREUpperCaseTable() {
    for (char32_t c = 0; c < 0x10000; ++c) {
      const UChar32 upper =
          REIsSurrogate(c) ? static_cast<UChar32>(c) : u_toupper(static_cast<UChar32>(c));
      // A simple upper-case mapping stays within its plane.
      Upper[c] = upper < 0x10000 ? static_cast<char16_t>(upper) : static_cast<char16_t>(c);
      if (Upper[c] != c) Lowered.emplace_back(Upper[c], static_cast<char16_t>(c));
    }
    std::sort(Lowered.begin(), Lowered.end());
  }
};

const TREUpperCaseTable& UpperCaseTable() {
  static const auto table = std::make_unique<TREUpperCaseTable>();
  return *table;
}

char32_t FoldKana(char32_t c) {
  if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) return c + 0x60;
  return c;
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

const char16_t* REUpperCaseTable() {
  return UpperCaseTable().Upper.data();
}

char32_t REFoldCodePoint(char32_t c, TRECompareOptions options) {
  if (options & coIgnoreCase) {
    c = c < 0x10000 ? UpperCaseTable().Upper[c]
                    : static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
  }
  if (options & coIgnoreKana) c = FoldKana(c);
  return c;
}

std::u16string REFoldText(const std::u16string& text, TRECompareOptions options) {
  std::u16string result;
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    int units = 0;
    REAppendCodePoint(result, REFoldCodePoint(REReadCodePoint(p, end, units), options));
    p += units;
  }
  return result;
}

namespace {

// Code point by code point under any options: each side advances by the
// code units its own code point takes.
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
    if (REFoldCodePoint(REReadCodePoint(s, end, sUnits), options) != want) return false;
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
  if (!(options & coIgnoreWidth) && static_cast<std::size_t>(end - p) < n) {
    // Case and kana folding never change how many code units a character
    // takes, so a shorter rest cannot hold the text.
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
    const char16_t* upper = UpperCaseTable().Upper.data();
    for (std::size_t i = 0; i < n; ++i) {
      const char16_t u = p[i];
      if (REIsSurrogate(u) || REIsSurrogate(t[i]))
        return MatchFolded(p, end, text, options, length);
      if (upper[u] != t[i]) return false;
    }
    length = static_cast<int>(n);
    return true;
  }
  return MatchFolded(p, end, text, options, length);
}

std::u16string RECaseVariants(char16_t folded) {
  if (REIsSurrogate(folded)) return {};
  std::u16string result(1, folded);
  const auto& lowered = UpperCaseTable().Lowered;
  auto it = std::lower_bound(lowered.begin(), lowered.end(), std::make_pair(folded, char16_t{0}));
  for (; it != lowered.end() && it->first == folded; ++it) result.push_back(it->second);
  return result;
}
