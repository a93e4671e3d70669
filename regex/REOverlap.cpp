// Overlap of two items for the automatic possessive repetitions: takes an
// item that is repeated and the item that follows the repetition, and
// tells whether the second can begin with a character the first takes.
// Characters and literals decide from their text, the shorthand, POSIX,
// property and bracket classes from their membership; every other item
// keeps the default answer, true.

#include <algorithm>

#include "regex/RECharClass.h"
#include "regex/RECharUtil.h"
#include "regex/RECode.h"

namespace {

// One character out of a set: a shorthand, POSIX or property item, or a
// bracket class; empty for any other item.
class TCharSet {
 public:
  explicit TCharSet(const TRECode* code)
      : FItem(dynamic_cast<const TREClassItemCode*>(code)),
        FBracket(dynamic_cast<const TRECharClassCode*>(code)) {}
  explicit operator bool() const { return FItem != nullptr || FBracket != nullptr; }
  bool Test(char32_t c) const { return FItem != nullptr ? FItem->Test(c) : FBracket->Test(c); }
  bool MayHoldSupplementary() const {
    return FItem != nullptr ? FItem->MayHoldSupplementary() : FBracket->MayHoldSupplementary();
  }

 private:
  const TREClassItemCode* FItem;
  const TRECharClassCode* FBracket;
};

// Do two sets share a character? Code points above U+FFFF are not walked:
// there the answer is yes unless one set cannot hold any.
bool SetsMeet(const TCharSet& a, const TCharSet& b) {
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (a.Test(c) && b.Test(c)) return true;
  }
  return a.MayHoldSupplementary() && b.MayHoldSupplementary();
}

// Can a subject character that begins a match of literal lie in set? The
// literal's text is stored folded; under case folding every character that
// folds to its first one counts, under width or kana folding the answer is
// yes.
bool SetMeetsLiteral(const TCharSet& set, const TRELiteralCode& literal) {
  const std::u16string& text = literal.Text();
  if (text.empty()) return true;
  switch (literal.CompareOptions()) {
    case 0: {
      int units = 0;
      return set.Test(REReadCodePoint(text.data(), text.data() + text.size(), units));
    }
    case coIgnoreCase: {
      const std::u16string variants = RECaseVariants(text.front());
      return variants.empty() ||
             std::any_of(variants.begin(), variants.end(), [&](char16_t c) { return set.Test(c); });
    }
    default:
      return true;
  }
}

// The overlap of a set with whatever follows it.
bool SetOverlaps(const TCharSet& set, const TRECode* other) {
  if (other->GetCharLength() <= 0) return true;
  if (const auto* literal = dynamic_cast<const TRELiteralCode*>(other))
    return SetMeetsLiteral(set, *literal);
  if (const TCharSet otherSet(other); otherSet) return SetsMeet(set, otherSet);
  return true;
}

}  // namespace

bool TRECode::IsOverlap(const TRECode*) const {
  return true;
}

// Two literals under the same options overlap when their folded texts agree
// over the shorter length; under different options they are taken to
// overlap.
bool TRELiteralCode::IsOverlap(const TRECode* other) const {
  if (other->GetCharLength() <= 0) return true;
  if (const auto* literal = dynamic_cast<const TRELiteralCode*>(other)) {
    if (literal->FCompareOptions != FCompareOptions) return true;
    const std::size_t shorter = std::min(FText.size(), literal->FText.size());
    return FText.compare(0, shorter, literal->FText, 0, shorter) == 0;
  }
  if (const TCharSet set(other); set) return SetMeetsLiteral(set, *this);
  return true;
}

bool TREClassItemCode::IsOverlap(const TRECode* other) const {
  return SetOverlaps(TCharSet(this), other);
}

bool TRECharClassCode::IsOverlap(const TRECode* other) const {
  return SetOverlaps(TCharSet(this), other);
}

bool TREClassItemCode::MayHoldSupplementary() const {
  if (FNegative) return true;
  switch (FKind) {
    case ikSpace:
    case ikHSpace:
    case ikVSpace:
      return false;  // every space and line break lies below U+10000
    case ikDigit:
    case ikWord:
      return FParam == 0;  // the legacy definitions are ASCII
    default:
      return true;
  }
}

bool TRECharClassCode::MayHoldSupplementary() const {
  if (FNegative || FMap.Greatest() >= 0x10000) return true;
  return std::any_of(FItems.begin(), FItems.end(),
                     [](const TREClassItemCode* item) { return item->MayHoldSupplementary(); });
}
