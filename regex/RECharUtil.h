#pragma once

// Code-unit and code-point helpers of the engine: surrogates, line breaks,
// and the foldings that make comparisons ignore letter case, character
// width (full-width and half-width forms) and kana kind (hiragana and
// katakana). Case comes from the compiled-in Unicode tables.

#include <cstdint>
#include <string>
#include <vector>

#include "regex/RETypes.h"

constexpr bool REIsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool REIsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr bool REIsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

constexpr bool REIsOctalDigit(char32_t c) {
  return c >= '0' && c <= '7';
}

// The value of a hexadecimal digit, or -1.
constexpr int REHexDigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// The character a one-letter escape stands for ("\a" "\e" "\f" "\n" "\r"
// "\t"), or 0 for any other letter.
constexpr char16_t RESimpleEscapeChar(char32_t letter) {
  switch (letter) {
    case 'a':
      return 0x07;
    case 'e':
      return 0x1B;
    case 'f':
      return 0x0C;
    case 'n':
      return 0x0A;
    case 'r':
      return 0x0D;
    case 't':
      return 0x09;
    default:
      return 0;
  }
}

// U+000A..U+000D, U+0085, U+2028 and U+2029.
constexpr bool IsLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The same line breaks as a list.
inline constexpr char16_t kRELineBreaks[] = {0x0A, 0x0B, 0x0C, 0x0D, 0x85, 0x2028, 0x2029};

// The code point at p (a surrogate pair read as one when both halves lie
// before end); units receives the code units it takes.
inline char32_t REReadCodePoint(const char16_t* p, const char16_t* end, int& units) {
  const char32_t c = *p;
  if (REIsHighSurrogate(c) && p + 1 < end && REIsLowSurrogate(p[1])) {
    units = 2;
    return 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
  }
  units = 1;
  return c;
}

// Appends a code point as one or two code units.
void REAppendCodePoint(std::u16string& text, char32_t c);

// The case fold of c: the one character that c and every character the
// simple case mappings join to it (its upper-case and lower-case forms,
// their forms in turn) compare as under ignore case. A set of such
// characters may hold more than two: "K", "k" and KELVIN SIGN; "S", "s"
// and LATIN SMALL LETTER LONG S; "Σ", "σ" and "ς".
char32_t RECaseFold(char32_t c);

// Every code point with the case fold of c, c first.
std::u32string RECaseForms(char32_t c);

// Every code point that shares its case fold with another, ascending.
std::vector<char32_t> RECasedCodePoints();

// The single-character conversions behind the foldings; each answers c
// itself when c has no such form. A voiced kana has no one-character
// half-width form: its half-width form is the base kana (the voiced mark
// that would follow is left out).
char32_t REFullWidthForm(char32_t c);
char32_t REHalfWidthForm(char32_t c);
char32_t REHiraganaForm(char32_t c);
char32_t REKatakanaForm(char32_t c);

// The folded code point at p under the comparison options: the case fold
// with coIgnoreCase; the full-width form of ASCII (except "\") and of
// half-width katakana with coIgnoreWidth, a half-width kana followed by a
// voiced or semi-voiced mark read together as the one voiced kana; katakana
// for hiragana with coIgnoreKana. units receives the code units read.
char32_t REReadFolded(const char16_t* p, const char16_t* end, TRECompareOptions options,
                      int& units);

// The folded form of text, read as REReadFolded reads it.
std::u16string REFoldText(const std::u16string& text, TRECompareOptions options);

// Does the subject at p (not reaching past end) hold text, which is stored
// folded under options? length receives the code units of the subject
// taken.
bool REMatchText(const char16_t* p, const char16_t* end, const std::u16string& text,
                 TRECompareOptions options, int& length);

// Every BMP code unit whose folded form is the given folded code unit
// under coIgnoreCase (the unit itself first); empty when the unit is a
// surrogate.
std::u16string RECaseVariants(char16_t folded);

// A letter or a mark.
bool REIsLetterOrMark(char32_t c);
// Word character: a letter, mark, decimal digit or connector punctuation;
// with legacy set, A-Z, a-z, 0-9 and "_".
bool REIsWordChar(char32_t c, bool legacy);
