#pragma once

// Literal search: takes a text to find with its comparison options and
// gives the positions of its occurrences in a subject range. Sunday's
// quick search (a 256-entry shift table over the folded text) is the
// general path; where the subject units that can stand at one place of the
// text are few, the search scans for the rarest of them a vector at a time
// and verifies the whole text around each hit.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "regex/RETypes.h"

// The first position from p before end whose code unit is one of the count
// units (count 1 to 4), or null.
const char16_t* REScanUnits(const char16_t* p, const char16_t* end, const char16_t* units,
                            int count);

// Built once (Compile), then only read: one searcher may serve searches
// on several threads at once.
class TREQuickSearch {
 public:
  // Prepares the search for text (stored folded under options, or folded
  // here) compared under options.
  void Compile(const std::u16string& text, TRECompareOptions options);
  // The first occurrence that starts at or after p and ends by end, or
  // null; length receives the subject code units it takes.
  const char16_t* Find(const char16_t* p, const char16_t* end, int& length) const;
  // The last occurrence that starts at or after p and ends by end, or null.
  const char16_t* FindLast(const char16_t* p, const char16_t* end) const;

  TRECompareOptions GetOptions() const { return FOptions; }
  int GetLength() const { return static_cast<int>(FFolded.size()); }

 private:
  // Does the text occur at q, ending by end? length receives the units.
  bool MatchAt(const char16_t* q, const char16_t* end, int& length) const;
  const char16_t* ScanRare(const char16_t* p, const char16_t* end, int& length) const;
  const char16_t* ScanSunday(const char16_t* p, const char16_t* end, int& length) const;
  const char16_t* ScanFolded(const char16_t* p, const char16_t* end, int& length) const;
  // The folded code point at q, for the shift table and for comparisons.
  char32_t FoldedAt(const char16_t* q, const char16_t* end, int& units) const;

  std::u16string FFolded;
  TRECompareOptions FOptions = 0;
  std::array<int, 256> FShift{};
  // The rarest place of the text and the subject units that can stand
  // there; FRareIndex -1 when the units are not known.
  int FRareIndex = -1;
  std::u16string FRareUnits;
  char32_t FFirstFolded = 0;
};

// An owning list of searchers.
class TREQuickSearchCollection {
 public:
  TREQuickSearch& Add();
  int GetCount() const { return static_cast<int>(FItems.size()); }
  const TREQuickSearch& GetItem(int index) const { return *FItems[index]; }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TREQuickSearch>> FItems;
};
