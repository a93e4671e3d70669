#pragma once

// Character sets: the shorthand classes ("\w", "\d", "\s", "\h", "\v",
// "\R") and bracket classes.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "regex/RECode.h"

// Word character: a letter, mark, decimal digit or connector punctuation;
// with legacy set, A-Z, a-z, 0-9 and "_".
bool REIsWordChar(char32_t c, bool legacy);
// Decimal digit; with legacy set, 0-9.
bool REIsDigitChar(char32_t c, bool legacy);
// U+0009, U+000A, U+000C, U+000D, U+0085 or a separator; with legacy set,
// U+0009, U+000A, U+000C, U+000D and U+0020.
bool REIsSpaceChar(char32_t c, bool legacy);
bool REIsHorizontalSpaceChar(char32_t c);
bool REIsVerticalSpaceChar(char32_t c);

// An item matching one character that is (or, negated, is not) a member
// of its set. Surrogate pairs are read as one code point unless the item
// tests single code units.
class TREClassItemCode : public TRECode {
 public:
  TREClassItemCode(TQuilRegExp* owner, bool negative, bool codeUnitOnly);
  bool IsEqual(const char16_t* p, int& length) const override;
  virtual bool IsMember(char32_t c) const = 0;

 private:
  bool FNegative;
  bool FCodeUnitOnly;
};

class TREWordCharCode final : public TREClassItemCode {
 public:
  TREWordCharCode(TQuilRegExp* owner, bool negative, TREOptions options);
  bool IsMember(char32_t c) const override { return REIsWordChar(c, FLegacy); }

 private:
  bool FLegacy;
};

class TREDigitCharCode final : public TREClassItemCode {
 public:
  TREDigitCharCode(TQuilRegExp* owner, bool negative, TREOptions options);
  bool IsMember(char32_t c) const override { return REIsDigitChar(c, FLegacy); }

 private:
  bool FLegacy;
};

class TRESpaceCharCode final : public TREClassItemCode {
 public:
  TRESpaceCharCode(TQuilRegExp* owner, bool negative, TREOptions options);
  bool IsMember(char32_t c) const override { return REIsSpaceChar(c, FLegacy); }

 private:
  bool FLegacy;
};

class TREHorizontalSpaceCharCode final : public TREClassItemCode {
 public:
  TREHorizontalSpaceCharCode(TQuilRegExp* owner, bool negative)
      : TREClassItemCode(owner, negative, true) {}
  bool IsMember(char32_t c) const override { return REIsHorizontalSpaceChar(c); }
};

class TREVerticalSpaceCharCode final : public TREClassItemCode {
 public:
  TREVerticalSpaceCharCode(TQuilRegExp* owner, bool negative)
      : TREClassItemCode(owner, negative, true) {}
  bool IsMember(char32_t c) const override { return REIsVerticalSpaceChar(c); }
};

// "\R": a carriage return followed by a line feed, or one line-break code
// unit.
class TRELineBreakCharCode final : public TRECode {
 public:
  using TRECode::TRECode;
  int GetCharLength() const override { return -1; }
  bool IsEqual(const char16_t* p, int& length) const override;
};

// A bracket class: single characters and ranges (with their folded forms
// when the class ignores case or kana), plus shorthand items.
class TRECharClassCode final : public TRECode {
 public:
  TRECharClassCode(TQuilRegExp* owner, bool negative, TREOptions options);

  void Add(char32_t c) { Add(c, c); }
  void Add(char32_t from, char32_t to);
  // A shorthand item; the owner's code list keeps it.
  void Add(const TRECode* item) { FItems.push_back(item); }
  // Ends the building; members can be tested afterwards.
  void Finish();
  bool IsEmpty() const { return FRanges.empty() && FItems.empty(); }
  // The one character of a class that holds a single character and nothing
  // else, not negated.
  bool IsSingleChar(char32_t& c) const;

  bool IsEqual(const char16_t* p, int& length) const override;

 private:
  bool InMap(char32_t c) const;
  void AddFolded(char32_t c);

  bool FNegative;
  TRECompareOptions FCompareOptions;
  std::vector<std::pair<char32_t, char32_t>> FRanges;  // sorted and merged by Finish
  std::array<std::uint64_t, 4> FLowMap{};              // members below U+0100
  std::vector<const TRECode*> FItems;
  int FAddCount = 0;
  std::pair<char32_t, char32_t> FFirst;  // the first character or range added
};
