// Character sets at work: membership of the shorthand, POSIX and property
// classes, the bitmaps made once per process for their items, "\R" and
// "\X", and bracket classes (building, dropping items another includes,
// testing). Takes a position of the subject and gives the code units one
// match takes, or repeats the test over a run in one step.

#include "regex/RECharClass.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "regex/RECharUtil.h"

namespace {

// Shared by [:graph:] and [:print:]: a code point in category Cc, Cn or Cs is never graph, and is
// print only when it is also a space.
bool IsControlUnassignedOrSurrogate(char32_t c) {
  const TUnicodeProperty category = GetUnicodeCategory(c);
  return category == upCc || category == upCn || category == upCs;
}

// The match steps of a one-character item, built on its MatchAt (the code
// units taken at p, 0 when it does not match there).
template <typename MatchAt>
bool MatchOnce(MatchAt matchAt, const char16_t* p, const char16_t* end, int& length) {
  // The length is written only on a match, so a failed test leaves the caller's length untouched.
  const int units = matchAt(p, end);
  if (units == 0) return false;
  length = units;
  return true;
}

// Greedy run of back-to-back matches up to end; p always moves to where the run stopped. With
// isStar false the run must take at least one match: for digits at "a1", q never moves, p stays,
// and the result is false.
template <typename MatchAt>
bool RepeatAll(MatchAt matchAt, const char16_t*& p, const char16_t* end, bool isStar) {
  const char16_t* q = p;
  while (const int units = matchAt(q, end)) q += units;
  const bool taken = q > p;
  p = q;
  return isStar || taken;
}

// Takes matches greedily until max or the first refusal; the count < max test runs before matchAt,
// so no match is tried past max. With fewer than min, p stays put. Example: letters, min 2, max 3,
// over "ab": two matches, p moves two units, true.
template <typename MatchAt>
bool RepeatCounted(MatchAt matchAt, const char16_t*& p, const char16_t* end, int min, int max) {
  const char16_t* q = p;
  int count = 0;
  for (int units = 0; count < max && (units = matchAt(q, end)) != 0; ++count) q += units;
  if (count < min) return false;
  p = q;
  return true;
}

}  // namespace

// ASCII code points are decided by the 0-9 test without a category lookup; above U+007F only
// category Nd counts, and under legacy nothing does.
bool REIsDigitChar(char32_t c, bool legacy) {
  if (legacy || c < 0x80) return c >= '0' && c <= '9';
  return GetUnicodeCategory(c) == upNd;
}

bool REIsSpaceChar(char32_t c, bool legacy) {
  // Tab, LF, FF and CR count under both definitions; VT (U+000B) is in neither, unlike [:space:].
  if (c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D) return true;
  if (legacy) return c == 0x20;
  // NEL and every separator (Zs, Zl, Zp) count, which brings in U+0020 and U+00A0.
  return c == 0x85 || GetUnicodeGeneralCategory(c) == upZ;
}

bool REIsHorizontalSpaceChar(char32_t c) {
  return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool REIsVerticalSpaceChar(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// All classes but ascii, xdigit and any go by Unicode categories, so [:digit:] holds non-ASCII
// digits too. pckNone gives false.
bool REIsPosixClassMember(char32_t c, TREPosixClassKind kind) {
  switch (kind) {
    case pckAlnum:
      return REIsLetterOrMark(c) || GetUnicodeCategory(c) == upNd;
    case pckAlpha:
      return REIsLetterOrMark(c);
    case pckAscii:
      return c < 0x80;
    case pckBlank:
      return c == 0x09 || GetUnicodeCategory(c) == upZs;
    case pckCntrl:
      return GetUnicodeCategory(c) == upCc;
    case pckDigit:
      return GetUnicodeCategory(c) == upNd;
    case pckGraph:
      return !REIsSpaceChar(c, false) && !IsControlUnassignedOrSurrogate(c);
    case pckLower:
      return GetUnicodeCategory(c) == upLl;
    case pckPrint:
      // Graph plus the spaces, so tab and LF count as print.
      return REIsSpaceChar(c, false) || !IsControlUnassignedOrSurrogate(c);
    case pckUpper:
      return GetUnicodeCategory(c) == upLu;
    case pckPunct:
      return GetUnicodeGeneralCategory(c) == upP;
    case pckSpace:
      // Unlike spaceperl, takes VT (U+000B) as well.
      return (c >= 0x09 && c <= 0x0D) || c == 0x85 || GetUnicodeGeneralCategory(c) == upZ;
    case pckSpacePerl:
      return REIsSpaceChar(c, false);
    case pckXdigit:
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    case pckWord:
      return REIsWordChar(c, false);
    case pckAny:
      return true;
    case pckAssigned:
      return GetUnicodeCategory(c) != upCn;
    case pckNone:
      break;
  }
  return false;
}

namespace {

// REPosixClassName returns the first word of a kind, and REFindPosixClass the first kind of a
// word.
constexpr std::pair<std::u16string_view, TREPosixClassKind> kPosixNames[] = {
    {u"alnum", pckAlnum},       {u"alpha", pckAlpha},        {u"ascii", pckAscii},
    {u"blank", pckBlank},       {u"cntrl", pckCntrl},        {u"digit", pckDigit},
    {u"graph", pckGraph},       {u"lower", pckLower},        {u"print", pckPrint},
    {u"upper", pckUpper},       {u"punct", pckPunct},        {u"space", pckSpace},
    {u"xdigit", pckXdigit},     {u"word", pckWord},          {u"any", pckAny},
    {u"assigned", pckAssigned}, {u"spaceperl", pckSpacePerl}};

}  // namespace

// A kind missing from the table, such as pckNone, gives an empty view.
std::u16string_view REPosixClassName(TREPosixClassKind kind) {
  for (const auto& [word, named] : kPosixNames) {
    if (named == kind) return word;
  }
  return u"";
}

TREPosixClassKind REFindPosixClass(std::u16string_view name, bool exact) {
  // Folds only ASCII A-Z; the table words are ASCII lower case. With exact set no folding happens,
  // so "Alpha" finds nothing.
  const auto lower = [](char16_t c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; };
  for (const auto& [word, kind] : kPosixNames) {
    // spaceperl is reachable only by the loose lookup.
    if (exact && kind == pckSpacePerl) continue;
    if (word.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i)
      same = exact ? name[i] == word[i] : lower(name[i]) == word[i];
    if (same) return kind;
  }
  return pckNone;
}

TREClassItemCode::TREClassItemCode(bool negative, bool codeUnitOnly, TKind kind, int param)
    : TRECode(), FNegative(negative), FCodeUnitOnly(codeUnitOnly), FKind(kind), FParam(param) {}

void TREClassItemCode::UseBits() {
  // One bitmap per kind and parameter for the whole process, shared by
  // every engine; made once, read only afterwards.
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<TREBmpBits>> cache;
  // The key keeps kinds apart while FParam stays below 1024: the legacy "\w" (ikWord 1, parameter
  // 1) gets 1025, the Unicode one 1024.
  const int key = FKind * 1024 + FParam;
  // The lock covers the whole build, so two engines wanting the same bitmap at once make it once;
  // a finished entry is never written again, so Test reads it without the lock.
  const std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<TREBmpBits>& bits = cache[key];
  if (!bits) {
    bits = std::make_unique<TREBmpBits>();
    // Calls the derived IsMember for all 65536 BMP code points; this dispatches to the derived
    // class only because UseBits runs in the derived constructors' bodies.
    for (char32_t c = 0; c < 0x10000; ++c) {
      if (IsMember(c)) (*bits)[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
  }
  // Points into the static cache, which keeps the bitmap for the rest of the process.
  FBits = bits.get();
}

// units stays 1 on the code-unit path, so a surrogate is tested alone; otherwise it takes the
// count REReadCodePoint gives.
int TREClassItemCode::MatchAt(const char16_t* p, const char16_t* end) const {
  if (p >= end) return 0;
  int units = 1;
  const char32_t c = FCodeUnitOnly ? static_cast<char32_t>(*p) : REReadCodePoint(p, end, units);
  return Test(c) ? units : 0;
}

bool TREClassItemCode::IsEqual(const TRESearchState& s, const char16_t* p, int& length) const {
  return MatchOnce(Matcher(), p, s.SearchEnd, length);
}

// Both repeat forms step by MatchAt's count, so each repetition takes one whole code point, or one
// unit for code-unit-only items.
bool TREClassItemCode::ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const {
  return RepeatAll(Matcher(), p, s.SearchEnd, isStar);
}

bool TREClassItemCode::ExecRepeat(const TRESearchState& s, const char16_t*& p, int min,
                                  int max) const {
  return RepeatCounted(Matcher(), p, s.SearchEnd, min, max);
}

namespace {

// The general category letter of a category or general category property.
char GeneralLetter(int property) {
  // Relies on a category's name starting with the letter of its general category.
  return GetUnicodePropertyName(static_cast<TUnicodeProperty>(property)).front();
}

}  // namespace

bool TREClassItemCode::IsInclude(const TRECode* code) const {
  const auto* other = dynamic_cast<const TREClassItemCode*>(code);
  // A negated item never includes or is included, so Finish keeps every negated item, duplicates
  // too.
  if (other == nullptr || FNegative || other->FNegative) return false;
  if (FKind == other->FKind && FParam == other->FParam) return true;
  switch (FKind) {
    case ikWord:  // "\w" holds "\d" of the same definition
      return other->FKind == ikDigit && other->FParam == FParam;
    case ikPosix:
      // [:any:] includes every positive item of whatever kind.
      return FParam == pckAny;
    case ikProperty:
      // A general category holds its categories.
      return other->FKind == ikProperty && FParam <= upZ && other->FParam >= upCategoryFirst &&
             other->FParam < upScriptFirst && GeneralLetter(FParam) == GeneralLetter(other->FParam);
    default:
      return false;
  }
}

// Orders by kind, then parameter, then positive before negated; a code that is not a class item
// gives -1.
int TREClassItemCode::CompareCode(const TRECode* code) const {
  const auto* other = dynamic_cast<const TREClassItemCode*>(code);
  if (other == nullptr) return -1;
  if (FKind != other->FKind) return FKind < other->FKind ? -1 : 1;
  if (FParam != other->FParam) return FParam < other->FParam ? -1 : 1;
  return static_cast<int>(FNegative) - static_cast<int>(other->FNegative);
}

// The legacy option becomes the parameter (0 or 1), so the legacy and Unicode forms get separate
// bitmaps and never include each other.
TREWordCharCode::TREWordCharCode(bool negative, TREOptions options)
    : TREClassItemCode(negative, false, ikWord, options.Contains(roDefinedCharClassLegacy)),
      FLegacy(options.Contains(roDefinedCharClassLegacy)) {
  UseBits();
}

TREDigitCharCode::TREDigitCharCode(bool negative, TREOptions options)
    : TREClassItemCode(negative, false, ikDigit, options.Contains(roDefinedCharClassLegacy)),
      FLegacy(options.Contains(roDefinedCharClassLegacy)) {
  UseBits();
}

TRESpaceCharCode::TRESpaceCharCode(bool negative, TREOptions options)
    : TREClassItemCode(negative, false, ikSpace, options.Contains(roDefinedCharClassLegacy)),
      FLegacy(options.Contains(roDefinedCharClassLegacy)) {
  UseBits();
}

// Marked code-unit-only: every member lies below U+10000, so a unit test suffices.
TREHorizontalSpaceCharCode::TREHorizontalSpaceCharCode(bool negative)
    : TREClassItemCode(negative, true, ikHSpace, 0) {
  UseBits();
}

TREVerticalSpaceCharCode::TREVerticalSpaceCharCode(bool negative)
    : TREClassItemCode(negative, true, ikVSpace, 0) {
  UseBits();
}

TREPosixCharClassCode::TREPosixCharClassCode(bool negative, TREPosixClassKind kind)
    : TREClassItemCode(negative, false, ikPosix, kind), FPosixKind(kind) {
  UseBits();
}

TREPropertyCode::TREPropertyCode(bool negative, TUnicodeProperty property)
    : TREClassItemCode(negative, false, ikProperty, property), FProperty(property) {
  UseBits();
}

bool TRELineBreakCharCode::IsEqual(const TRESearchState& s, const char16_t* p, int& length) const {
  const char16_t* const end = s.SearchEnd;
  if (p >= end || !IsLineBreak(*p)) return false;
  // CR LF takes two units only when the LF lies before the search end; a lone CR, or any other
  // break, takes one.
  length = (*p == 0x0D && p + 1 < end && p[1] == 0x0A) ? 2 : 1;
  return true;
}

namespace {

bool IsMark(char32_t c) {
  return GetUnicodeGeneralCategory(c) == upM;
}

}  // namespace

bool TRECombiningSequence::IsEqual(const TRESearchState& s, const char16_t* p, int& length) const {
  const char16_t* const end = s.SearchEnd;
  if (p >= end) return false;
  int units = 0;
  // A mark at p fails, so a sequence never starts inside a run of marks; the base may be any other
  // code point.
  if (IsMark(REReadCodePoint(p, end, units))) return false;
  const char16_t* q = p + units;
  while (q < end && IsMark(REReadCodePoint(q, end, units))) q += units;
  length = static_cast<int>(q - p);
  return true;
}

const char16_t* TRECombiningSequence::StepBack(const char16_t* runStart, const char16_t* p) const {
  // Back over the marks of the last sequence, then over its base.
  const char16_t* q = p;
  // Steps back a code point at a time, reading each with p as its bound, and stops at the first
  // non-mark (the base) or at runStart.
  for (;;) {
    q = TRECode::StepBack(runStart, q);
    int units = 0;
    if (q <= runStart || !IsMark(REReadCodePoint(q, p, units))) return q;
  }
}

TRECharClassCode::TRECharClassCode(bool negative, TREOptions options)
    : TRECode(), FNegative(negative), FCompareOptions(REGetCompareOptions(options)) {}

void TRECharClassCode::Add(char32_t c) {
  FMap.Add(c, FCompareOptions);
}

void TRECharClassCode::Add(char32_t from, char32_t to) {
  FMap.AddRange(from, to, FCompareOptions);
}

// Any item turns off the map-only shortcut in Test; Finish never turns it back on.
void TRECharClassCode::Add(const TREClassItemCode* item) {
  FItems.push_back(item);
  FMapOnly = false;
}

// Quadratic in the items. An item is dropped when another includes it but not back, or when both
// include each other and the other comes first: [\w\d] (same legacy flag) drops \d, and [\d\d]
// keeps only the first \d.
void TRECharClassCode::Finish() {
  std::vector<const TREClassItemCode*> kept;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    bool included = false;
    for (std::size_t j = 0; j < FItems.size() && !included; ++j) {
      // Of two equal items the first stays.
      if (i != j && FItems[j]->IsInclude(FItems[i]))
        included = !FItems[i]->IsInclude(FItems[j]) || j < i;
    }
    if (!included) kept.push_back(FItems[i]);
  }
  // Stable, so items that compare equal keep their written order.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto* a, const auto* b) { return a->CompareCode(b) < 0; });
  FItems = std::move(kept);
}

bool TRECharClassCode::IsSingleChar(char32_t& c) const {
  if (FNegative || !FItems.empty() || FMap.Count() != 1) return false;
  c = FMap.Least();
  return true;
}

// Unlike a class item, always reads a whole code point, so the map sees supplementary characters
// as one.
int TRECharClassCode::MatchAt(const char16_t* p, const char16_t* end) const {
  if (p >= end) return 0;
  int units = 0;
  const char32_t c = REReadCodePoint(p, end, units);
  return Test(c) ? units : 0;
}

bool TRECharClassCode::IsEqual(const TRESearchState& s, const char16_t* p, int& length) const {
  return MatchOnce(Matcher(), p, s.SearchEnd, length);
}

bool TRECharClassCode::ExecRepeat(const TRESearchState& s, const char16_t*& p, bool isStar) const {
  return RepeatAll(Matcher(), p, s.SearchEnd, isStar);
}

bool TRECharClassCode::ExecRepeat(const TRESearchState& s, const char16_t*& p, int min,
                                  int max) const {
  return RepeatCounted(Matcher(), p, s.SearchEnd, min, max);
}
