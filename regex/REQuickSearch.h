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

class TREQuickSearch {
 public:
  // A different text or different options clear the compiled state.
  void SetFindText(const std::u16string& text);
  void SetOptions(TRECompareOptions options);
  void Compile();
  // Searches from p within length code units; true if an occurrence lies
  // wholly inside.
  bool Exec(const char16_t* p, int length);
  // Searches again from one code unit after the last occurrence.
  bool ExecNext();
  // 1-based position of the last occurrence relative to the start given to
  // Exec, 0 if none.
  int GetMatchPos() const;
  // The last occurrence and the subject code units it takes.
  const char16_t* GetMatchP() const { return FMatchP; }
  int GetMatchLength() const { return FMatchLength; }
  // Searches from p to the end of the current range.
  bool IsMatch(const char16_t* p);
  // The last occurrence that starts at or after p and ends by end, or null.
  const char16_t* FindLast(const char16_t* p, const char16_t* end);
  void Clear();

  const std::u16string& GetFindText() const { return FText; }
  TRECompareOptions GetOptions() const { return FOptions; }
  int GetLength() const { return static_cast<int>(FFolded.size()); }

 private:
  // Does the text occur at q, ending by the range end?
  bool MatchAt(const char16_t* q, const char16_t* end);
  bool ScanRare(const char16_t* p);
  bool ScanSunday(const char16_t* p);
  bool ScanFolded(const char16_t* p);
  // The folded code point at q, for the shift table and for comparisons.
  char32_t FoldedAt(const char16_t* q, const char16_t* end, int& units) const;

  std::u16string FText;
  std::u16string FFolded;
  TRECompareOptions FOptions = 0;
  bool FCompiled = false;
  std::array<int, 256> FShift{};
  // The rarest place of the text and the subject units that can stand
  // there; FRareIndex -1 when the units are not known.
  int FRareIndex = -1;
  std::u16string FRareUnits;
  char32_t FFirstFolded = 0;
  const char16_t* FStart = nullptr;
  const char16_t* FEnd = nullptr;
  int FRemaining = 0;
  const char16_t* FMatchP = nullptr;
  int FMatchLength = 0;
};

// An owning list of searchers.
class TREQuickSearchCollection {
 public:
  TREQuickSearch& Add();
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TREQuickSearch& GetItem(int index) { return *FItems[index]; }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TREQuickSearch>> FItems;
};
