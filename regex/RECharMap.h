#pragma once

// TRECharMap: a set of code points, the members of a bracket class (and
// the lead characters of a pattern). Code points below U+0100 live in a
// 256-bit bitmap; higher ones in 256-bit pages reached through a page
// index that covers the pages between the least and the greatest member,
// so a test is a range check and one or two reads.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "regex/RETypes.h"

class TRECharMap {
 public:
  // Adds c and, for each comparison option, the first code point of each
  // converted form of c (every character of its case set; full-width and
  // half-width; hiragana and katakana), and the forms of those in turn, so
  // that every character that compares equal to c under the options is a
  // member.
  // The tag is kept for callers that label members; the set ignores it.
  void Add(char32_t c, TRECompareOptions options, int tag = 0);
  // Adds every code point from..to as Add does. Only code points that
  // have other forms are folded one by one, so a wide range stays cheap.
  void AddRange(char32_t from, char32_t to, TRECompareOptions options);
  // Adds c alone; adding a member again changes nothing.
  void InternalAdd(char32_t c);
  // Is the code point at p (a surrogate pair read as one) a member?
  bool IsExists(const char16_t* p, const char16_t* end) const;
  bool Contains(char32_t c) const {
    if (c < 0x100) return (FLow[c >> 6] >> (c & 63)) & 1;
    if (c < FLeast || c > FGreatest) return false;
    const std::uint16_t page = FPageIndex[(c >> 8) - FFirstPage];
    return (FPages[page][(c >> 6) & 3] >> (c & 63)) & 1;
  }
  void Clear();
  // The number of distinct members.
  int Count() const { return FCount; }
  void Assign(const TRECharMap& source) { *this = source; }
  // Every member as a one-character string, in ascending order.
  std::vector<std::u16string> MapToList() const;
  char32_t Least() const { return FLeastAll; }
  char32_t Greatest() const { return FGreatestAll; }
  // Has a member above U+00FF been added?
  bool HasHigh() const { return FHasHigh; }

 private:
  using TPage = std::array<std::uint64_t, 4>;

  // Sets the bits of from..to (all within one 256-code-point page) in
  // words, counting the new members.
  void SetBits(TPage& words, char32_t from, char32_t to);
  // The page that holds c, made if absent.
  TPage& PageOf(char32_t c);

  TPage FLow{};
  // Pages of 256 code points from page FFirstPage on; index 0 of FPages
  // is the empty page that uncovered pages share.
  std::vector<std::uint16_t> FPageIndex;
  std::vector<TPage> FPages{TPage{}};
  char32_t FFirstPage = 0;
  // Least and greatest member above U+00FF, and of all members.
  char32_t FLeast = 0x10FFFF;
  char32_t FGreatest = 0;
  char32_t FLeastAll = 0x10FFFF;
  char32_t FGreatestAll = 0;
  int FCount = 0;
  bool FHasHigh = false;
};
