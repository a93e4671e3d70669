#pragma once

// Pattern items: the base class of every item and the leaf items of the
// core syntax (characters, literal runs, ".", and the anchors). Items are
// built with the program and never change after; what they test against
// (the subject, the range searched, the captures) comes from the search
// state of the search under way.

#include <string>

#include "regex/RESearchState.h"
#include "regex/RETypes.h"

class TRECode {
 public:
  TRECode() = default;
  virtual ~TRECode() = default;
  TRECode(const TRECode&) = delete;
  TRECode& operator=(const TRECode&) = delete;

  // Code units the item spans in the pattern's terms.
  virtual int GetLength() const { return 1; }
  // Characters the item spans: 0 for zero-width items, -1 when not fixed.
  virtual int GetCharLength() const { return 1; }
  // Does the item match at p? length receives the code units taken. Never
  // true at the search end unless the item is zero-width.
  virtual bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const;
  // Takes as many repetitions as possible from p (p moves past them); true
  // if isStar or at least one was taken.
  virtual bool ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const;
  // Takes at least min and at most max repetitions from p; false (p
  // unchanged) if fewer than min match.
  virtual bool ExecRepeat(const TRESearchState& s, const char16_t*& p, int min, int max) const;
  // Does this item match every character that code matches? Used to drop
  // redundant items of a bracket class.
  virtual bool IsInclude(const TRECode* code) const;
  // Orders items of one kind for a bracket class: below 0, 0 or above 0.
  virtual int CompareCode(const TRECode* code) const;
  // The end of the repetition before the one ending at p, for giving back
  // one repetition of a run that began at runStart.
  virtual const char16_t* StepBack(const char16_t* runStart, const char16_t* p) const;
  // Does the outcome of IsEqual depend on the captures made so far? Such an
  // item cannot serve as a cheap test of where a transition can start.
  virtual bool DependsOnCaptures() const { return false; }
  // Can giving back repetitions of this item, repeated just before other,
  // let other match where it could not before: can other begin with a
  // character this item takes? True unless the item knows better.
  virtual bool IsOverlap(const TRECode* other) const;
};

// A run of characters compared under the comparison options of its place;
// the text is stored folded under them.
class TRELiteralCode : public TRECode {
 public:
  TRELiteralCode(const std::u16string& text, TREOptions options);

  int GetLength() const override { return static_cast<int>(FText.size()); }
  int GetCharLength() const override { return FCharLength; }
  bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const override;
  // Under width folding a repetition may take one or two code units per
  // character, so the run is walked again from its start.
  const char16_t* StepBack(const char16_t* runStart, const char16_t* p) const override;
  bool IsOverlap(const TRECode* other) const override;

  const std::u16string& Text() const { return FText; }
  TRECompareOptions CompareOptions() const { return FCompareOptions; }

 private:
  std::u16string FText;
  TRECompareOptions FCompareOptions;
  int FCharLength;
};

// One character (a surrogate pair for a code point above U+FFFF).
class TRECharCode final : public TRELiteralCode {
 public:
  TRECharCode(char32_t c, TREOptions options);
  bool ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const override;
  using TRELiteralCode::ExecRepeat;
};

// ".": one code unit that is not a line break, or any code unit in
// single-line mode.
class TREAnyCharCode final : public TRECode {
 public:
  TREAnyCharCode(TREOptions options);
  bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const override;
  bool ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const override;
  using TRECode::ExecRepeat;
  const char16_t* StepBack(const char16_t* runStart, const char16_t* p) const override;
  bool IsSingleLine() const { return FSingleLine; }

 private:
  bool FSingleLine;
};

// Zero-width items share this base.
class TREZeroWidthCode : public TRECode {
 public:
  using TRECode::TRECode;
  int GetLength() const override { return 0; }
  int GetCharLength() const override { return 0; }
  bool IsEqual(const TRESearchState& s, const char16_t* p, int& length) const final;
  // Does the position p satisfy the item?
  virtual bool IsAt(const TRESearchState& s, const char16_t* p) const = 0;
};

// "^": the start of the search range, or after a line break in multi-line
// mode.
class TRELineHeadCode final : public TREZeroWidthCode {
 public:
  TRELineHeadCode(TREOptions options);
  bool IsAt(const TRESearchState& s, const char16_t* p) const override;
  bool IsMultiLine() const { return FMultiLine; }

 private:
  bool FMultiLine;
};

// "$": the end of the search range or before a final line break, or before
// any line break in multi-line mode.
class TRELineTailCode final : public TREZeroWidthCode {
 public:
  TRELineTailCode(TREOptions options);
  bool IsAt(const TRESearchState& s, const char16_t* p) const override;
  bool IsMultiLine() const { return FMultiLine; }

 private:
  bool FMultiLine;
};

// "\A": the start of the search range.
class TRETextHeadCode final : public TREZeroWidthCode {
 public:
  using TREZeroWidthCode::TREZeroWidthCode;
  bool IsAt(const TRESearchState& s, const char16_t* p) const override { return p == s.SearchTop; }
};

// "\Z": the end of the search range, or before line breaks that run to it.
class TRETextTailCode final : public TREZeroWidthCode {
 public:
  using TREZeroWidthCode::TREZeroWidthCode;
  bool IsAt(const TRESearchState& s, const char16_t* p) const override;
};

// "\z": the end of the search range.
class TRETextEndCode final : public TREZeroWidthCode {
 public:
  using TREZeroWidthCode::TREZeroWidthCode;
  bool IsAt(const TRESearchState& s, const char16_t* p) const override { return p == s.SearchEnd; }
};

// "\b" (or "\B" when negated): a change between word and non-word
// characters.
class TREBoundaryCode final : public TREZeroWidthCode {
 public:
  TREBoundaryCode(bool negative, TREOptions options);
  bool IsAt(const TRESearchState& s, const char16_t* p) const override;
  bool IsNegative() const { return FNegative; }
  bool IsLegacy() const { return FLegacy; }

 private:
  bool FNegative;
  bool FLegacy;
};
