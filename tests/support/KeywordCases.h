#pragma once

// Keywords as a user types them (UTF-8) and the "p=" value that the search
// address must carry for each: every character exactly as typed, percent-
// encoded. The first ones code page 932 holds; the others it does not
// (a character outside it, one it has only a look-alike for, an emoji).

namespace gleanory::test {

struct KeywordCase {
  const char* typed;
  const char* query;  // after "p="
  bool heldByCodePage932;
};

inline constexpr KeywordCase kKeywordCases[] = {
    {"猫 犬", "%E7%8C%AB+%E7%8A%AC", true},
    {"ﾈｺ～①髙", "%EF%BE%88%EF%BD%BA%EF%BD%9E%E2%91%A0%E9%AB%99", true},
    {"A&B~%*@!", "A%26B%7E%25*@!", true},
    {"𠮷野家〜", "%F0%A0%AE%B7%E9%87%8E%E5%AE%B6%E3%80%9C", false},
    {"😀 ¥−", "%F0%9F%98%80+%C2%A5%E2%88%92", false},
};

}  // namespace gleanory::test
