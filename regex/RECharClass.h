#pragma once

// Character sets: the shorthand classes ("\w", "\d", "\s", "\h", "\v"),
// POSIX classes ("[:name:]"), Unicode properties ("\p", "\P"), line breaks
// ("\R"), combining sequences ("\X") and bracket classes. Every set item
// answers code points below U+10000 from a bitmap made once per process
// (per kind), so a test at match time is one bit read.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "regex/RECharMap.h"
#include "regex/RECharUtil.h"
#include "regex/RECode.h"
#include "regex/UnicodeProp.h"

// Decimal digit; with legacy set, 0-9.
bool REIsDigitChar(char32_t c, bool legacy);
// U+0009, U+000A, U+000C, U+000D, U+0085 or a separator; with legacy set,
// U+0009, U+000A, U+000C, U+000D and U+0020.
bool REIsSpaceChar(char32_t c, bool legacy);
bool REIsHorizontalSpaceChar(char32_t c);
bool REIsVerticalSpaceChar(char32_t c);
bool REIsPosixClassMember(char32_t c, TREPosixClassKind kind);

// The POSIX class of a name: with exact set, one of the lower-case words of
// "[:name:]"; otherwise any letter case and "spaceperl" too. pckNone when
// there is none.
TREPosixClassKind REFindPosixClass(std::u16string_view name, bool exact);
// The lower-case name of a POSIX class, as "[:name:]" writes it.
std::u16string_view REPosixClassName(TREPosixClassKind kind);

// One bit per code point below U+10000.
using TREBmpBits = std::array<std::uint64_t, 0x10000 / 64>;

// An item matching one character that is (or, negated, is not) a member
// of its set. Surrogate pairs are read as one code point unless the item
// tests single code units.
class TREClassItemCode : public TRECode {
 public:
  // Kinds in the order items of a bracket class are tried.
  enum TKind : std::uint8_t { ikDigit, ikWord, ikSpace, ikHSpace, ikVSpace, ikPosix, ikProperty };

  TREClassItemCode(bool negative, bool codeUnitOnly, TKind kind, int param);
  bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const override;
  bool ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const override;
  bool ExecRepeat(const TRESearchState& s, const char16_t*& p, int min, int max) const override;
  bool IsInclude(const TRECode* code) const override;
  int CompareCode(const TRECode* code) const override;
  bool IsOverlap(const TRECode* other) const override;
  // Can the set, negation applied, hold a code point above U+FFFF?
  bool MayHoldSupplementary() const;

  // Is c in the set, negation applied?
  bool Test(char32_t c) const {
    const bool member = c < 0x10000 ? ((*FBits)[c >> 6] >> (c & 63)) & 1 : IsMember(c);
    return member != FNegative;
  }
  // Is c in the set, negation not applied?
  virtual bool IsMember(char32_t c) const = 0;
  bool IsNegative() const { return FNegative; }
  TKind Kind() const { return FKind; }
  // The legacy flag of "\w", "\d" and "\s", the POSIX class, or the
  // property.
  int Param() const { return FParam; }

 protected:
  // Takes the bitmap of this kind and parameter, made from IsMember on
  // first use; called by every derived constructor.
  void UseBits();

 private:
  // Code units of one match at p, or 0.
  int MatchAt(const char16_t* p, const char16_t* end) const;
  auto Matcher() const {
    return [this](const char16_t* p, const char16_t* end) { return MatchAt(p, end); };
  }

  bool FNegative;
  bool FCodeUnitOnly;
  TKind FKind;
  int FParam;
  const TREBmpBits* FBits = nullptr;
};

class TREWordCharCode final : public TREClassItemCode {
 public:
  TREWordCharCode(bool negative, TREOptions options);
  bool IsMember(char32_t c) const override { return REIsWordChar(c, FLegacy); }

 private:
  bool FLegacy;
};

class TREDigitCharCode final : public TREClassItemCode {
 public:
  TREDigitCharCode(bool negative, TREOptions options);
  bool IsMember(char32_t c) const override { return REIsDigitChar(c, FLegacy); }

 private:
  bool FLegacy;
};

class TRESpaceCharCode final : public TREClassItemCode {
 public:
  TRESpaceCharCode(bool negative, TREOptions options);
  bool IsMember(char32_t c) const override { return REIsSpaceChar(c, FLegacy); }

 private:
  bool FLegacy;
};

class TREHorizontalSpaceCharCode final : public TREClassItemCode {
 public:
  TREHorizontalSpaceCharCode(bool negative);
  bool IsMember(char32_t c) const override { return REIsHorizontalSpaceChar(c); }
};

class TREVerticalSpaceCharCode final : public TREClassItemCode {
 public:
  TREVerticalSpaceCharCode(bool negative);
  bool IsMember(char32_t c) const override { return REIsVerticalSpaceChar(c); }
};

// "[:name:]" in a bracket class, or "\p{IsName}".
class TREPosixCharClassCode final : public TREClassItemCode {
 public:
  TREPosixCharClassCode(bool negative, TREPosixClassKind kind);
  bool IsMember(char32_t c) const override { return REIsPosixClassMember(c, FPosixKind); }

 private:
  TREPosixClassKind FPosixKind;
};

// "\p{name}": a general category, category, script or block.
class TREPropertyCode final : public TREClassItemCode {
 public:
  TREPropertyCode(bool negative, TUnicodeProperty property);
  bool IsMember(char32_t c) const override { return IsUnicodeProperty(c, FProperty); }

 private:
  TUnicodeProperty FProperty;
};

// "\R": a carriage return followed by a line feed, or one line-break code
// unit.
class TRELineBreakCharCode final : public TRECode {
 public:
  using TRECode::TRECode;
  int GetCharLength() const override { return -1; }
  bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const override;
};

// "\X": one character that is not a mark, followed by any number of marks.
class TRECombiningSequence final : public TRECode {
 public:
  using TRECode::TRECode;
  int GetCharLength() const override { return -1; }
  bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const override;
  const char16_t* StepBack(const char16_t* runStart, const char16_t* p) const override;
};

// A bracket class: single characters and ranges in a TRECharMap (with their
// folded forms under the class's comparison options, added when the class
// is built), plus shorthand, POSIX and property items.
class TRECharClassCode final : public TRECode {
 public:
  TRECharClassCode(bool negative, TREOptions options);

  void Add(char32_t c);
  // Every code point from..to, each as Add(c) adds it.
  void Add(char32_t from, char32_t to);
  // A shorthand, POSIX or property item; the program's code list keeps it.
  void Add(const TREClassItemCode* item);
  // Ends the building: drops items that another item includes and sorts
  // the rest.
  void Finish();
  bool IsEmpty() const { return FMap.Count() == 0 && FItems.empty(); }
  // The one code point of a class that is not negated, has no items and
  // whose map holds exactly one member.
  bool IsSingleChar(char32_t& c) const;
  const TRECharMap& Map() const { return FMap; }
  bool IsNegative() const { return FNegative; }
  // Are the members all in the map (no shorthand, POSIX or property items)?
  bool IsMapOnly() const { return FMapOnly; }
  const std::vector<const TREClassItemCode*>& Items() const { return FItems; }
  TRECompareOptions CompareOptions() const { return FCompareOptions; }
  // Does the class match c, negation applied?
  bool TestChar(char32_t c) const { return Test(c); }

  bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const override;
  bool ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const override;
  bool ExecRepeat(const TRESearchState& s, const char16_t*& p, int min, int max) const override;
  bool IsOverlap(const TRECode* other) const override;
  // Can the class hold a code point above U+FFFF?
  bool MayHoldSupplementary() const;

  // Is c in the class, negation applied?
  bool Test(char32_t c) const {
    bool member = FMap.Contains(c);
    if (!member && !FMapOnly) {
      for (const TREClassItemCode* item : FItems) {
        if (item->Test(c)) {
          member = true;
          break;
        }
      }
    }
    return member != FNegative;
  }

 private:
  int MatchAt(const char16_t* p, const char16_t* end) const;
  auto Matcher() const {
    return [this](const char16_t* p, const char16_t* end) { return MatchAt(p, end); };
  }

  TRECharMap FMap;
  std::vector<const TREClassItemCode*> FItems;
  bool FNegative;
  TRECompareOptions FCompareOptions;
  bool FMapOnly = true;
};
