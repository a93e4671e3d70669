// The lexer's core: takes the pattern and the options in force and gives
// one token at a time: literal characters (folded under the options),
// quantifiers and bounds, escapes, bracket classes with their ranges,
// POSIX classes and properties. Group openers, calls and verbs are in
// RELexGroup.cpp, RELexCall.cpp and RELexVerb.cpp.

#include "regex/RELex.h"

#include <algorithm>

#include "regex/RECharClass.h"
#include "regex/RECharUtil.h"
#include "regex/REErrors.h"

namespace {

bool IsDigit(char16_t c) {
  return c >= '0' && c <= '9';
}
bool IsBoundSpace(char16_t c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Digit values above this are only compared against limits, never used.
constexpr int kNumberCap = 1000000;

}  // namespace

TRELex::TRELex(const std::u16string& pattern, TREOptions options) : FPattern(pattern) {
  FState.Options = options;
}

// The reported span runs from tokenStart to P - 1, the last unit read, so callers step past the
// offending unit before calling; LexBound, for one, consumes the stray character before reporting
// an unmatched brace.
void TRELex::Error(const TREMessage& message, int tokenStart) const {
  RERaiseCompileError(FPattern, message, tokenStart, FState.P - 1);
}

void TRELex::ErrorWithText(const TREMessage& message, std::u16string_view text) const {
  RERaiseAt(FPattern, message, text, 0, FState.P - 1);
}

// Reading past the end gives U+0000, so Peek alone cannot tell a NUL unit in the pattern from the
// end; checks that must tell them apart add AtEnd or a length test.
char16_t TRELex::Peek(int offset) const {
  const int at = FState.P + offset;
  return at < Length() ? FPattern[at] : u'\0';
}

// P moves by the number of units REReadCodePoint reports, so the next token starts after every
// unit of this character.
char32_t TRELex::ReadCodePoint() {
  int units = 0;
  const char16_t* p = FPattern.data() + FState.P;
  const char32_t c = REReadCodePoint(p, FPattern.data() + FPattern.size(), units);
  FState.P += units;
  return c;
}

// Options is a snapshot of the options in force at this token. Inside a bracket class
// SkipNonTokens is not called, so extended-mode spaces, "(?#" and "\Q" there are read as members
// or escapes ("\Q" gives the letter Q).
TRELexToken TRELex::Next() {
  TRELexToken token;
  token.Options = FState.Options;
  switch (FState.Context) {
    case ctCharClass:
    case ctNegativeCharClass:
      token.Start = FState.P;
      return LexClass(token);
    case ctNormal:
    case ctQuote:
      break;
  }
  SkipNonTokens();
  token.Start = FState.P;
  // For "a\Qb|c", after 'a' the "\Q" is skipped and switches to ctQuote; then '|' comes back as
  // tkChar just like 'b' and 'c', and the end of the pattern gives tkEnd.
  if (FState.Context == ctQuote) {
    // A quoted run ends at "\E" or, without one, at the end of the pattern.
    if (AtEnd()) {
      token.Kind = tkEnd;
      return token;
    }
    token.Kind = tkChar;
    token.Char = ReadCodePoint();
    return token;
  }
  return LexNormal(token);
}

void TRELex::SkipNonTokens() {
  for (;;) {
    if (FState.Context == ctQuote) {
      // Only a complete "\E" leaves the quoted run; anything else, a lone trailing backslash
      // included, goes back to Next as a quoted character.
      if (Peek() != '\\' || Peek(1) != 'E' || FState.P + 1 >= Length()) return;
      FState.P += 2;
      FState.Context = ctNormal;
      continue;
    }
    if (FState.Options.Contains(roExtended) && !AtEnd() && IsBoundSpace(Peek())) {
      ++FState.P;
      continue;
    }
    // The forms below take at least two units, so with one or none left nothing more is skipped.
    if (FState.P + 1 >= Length()) return;
    if (Peek() == '\\' && (Peek(1) == 'Q' || Peek(1) == 'E')) {
      // "\E" outside a quoted run is dropped.
      if (Peek(1) == 'Q') FState.Context = ctQuote;
      FState.P += 2;
      continue;
    }
    // The comment runs to the first ")", with no nesting or escaping, so "(?#a\)b)" ends just
    // after the backslash.
    if (Peek() == '(' && Peek(1) == '?' && Peek(2) == '#' && FState.P + 2 < Length()) {
      const int start = FState.P;
      const std::size_t close = FPattern.find(u')', FState.P + 3);
      if (close == std::u16string::npos) {
        FState.P = Length();
        Error(sUnmatchedSmallPar, start);
      }
      FState.P = static_cast<int>(close) + 1;
      continue;
    }
    return;
  }
}

TRELexToken TRELex::LexNormal(TRELexToken token) {
  if (AtEnd()) {
    token.Kind = tkEnd;
    return token;
  }
  const char16_t c = Peek();
  switch (c) {
    case '$':
      token.Kind = tkLTail;
      break;
    case ')':
      token.Kind = tkRPar;
      break;
    // Quantifier tokens leave Min at its default 0, so "*" is {0, open} and "?" is {0, 1}.
    case '*':
      token.Kind = tkStar;
      token.Max = kREOpenBound;
      break;
    case '+':
      token.Kind = tkPlus;
      token.Min = 1;
      token.Max = kREOpenBound;
      break;
    case '.':
      token.Kind = tkDot;
      break;
    case '?':
      token.Kind = tkQuest;
      token.Max = 1;
      break;
    case '^':
      token.Kind = tkLHead;
      break;
    case '|':
      token.Kind = tkUnion;
      break;
    case '\\':
      ++FState.P;
      return LexEscape(token);
    case '(':
      ++FState.P;
      return LexGroupOpener(token);
    case '[':
      ++FState.P;
      // Outside a bracket class "[:...:]" is refused; P is stepped past the ":" so the error span
      // covers "[:".
      if (Peek() == ':' && IsPosixClassAhead(FState.P)) {
        FState.P += 1;
        Error(sPosixClassSupportedOnlyClass, token.Start);
      }
      if (Peek() == '^') {
        ++FState.P;
        token.Kind = tkNegativeCharClassFirst;
        FState.Context = ctNegativeCharClass;
      } else {
        token.Kind = tkCharClassFirst;
        FState.Context = ctCharClass;
      }
      // ClassFirst lets LexClass take a "]" directly after "[^" as a member rather than the end.
      FState.ClassFirst = true;
      return token;
    case '{':
      // A "{" is a bound only when a digit follows, so "{,3}" and "{a}" are plain characters.
      if (IsDigit(Peek(1))) return LexBound(token);
      [[fallthrough]];
    default:
      token.Kind = tkChar;
      token.Char = ReadCodePoint();
      return token;
  }
  // The single-unit tokens that break out of the switch are consumed here; the cases that return
  // have already moved P themselves.
  ++FState.P;
  return token;
}

// "[:" opens a POSIX class when another ":" follows before the next "]";
// otherwise ("[:]", "[:a]") the "[" and what follows are plain characters.
bool TRELex::IsPosixClassAhead(int colonAt) const {
  for (int at = colonAt + 1; at < Length(); ++at) {
    if (FPattern[at] == ']') return false;
    if (FPattern[at] == ':') return true;
  }
  return false;
}

int TRELex::ReadBoundNumber(const TRELexToken& token) {
  int value = 0;
  while (IsDigit(Peek())) {
    // Capping at each step keeps a long digit run from overflowing int, since at most 1000000 * 10
    // + 9 is ever computed.
    value = std::min(value * 10 + (Peek() - '0'), kNumberCap);
    ++FState.P;
  }
  if (value > kREOpenBound) Error(sQuantifierIsTooLarge, token.Start);
  return value;
}

TRELexToken TRELex::LexBound(TRELexToken token) {
  ++FState.P;  // "{"
  token.Kind = tkBound;
  token.Min = ReadBoundNumber(token);
  token.Max = token.Min;
  // Spaces are allowed only after the comma: "{2, 5}" gives Min 2 and Max 5, while "{2 ,5}" and
  // "{2,5 }" fail the "}" check; "{2,}" leaves Max open.
  if (Peek() == ',' && !AtEnd()) {
    ++FState.P;
    while (!AtEnd() && IsBoundSpace(Peek())) ++FState.P;
    if (IsDigit(Peek())) {
      token.Max = ReadBoundNumber(token);
      if (token.Max < token.Min) Error(sCantDoMaxLessMin, token.Start);
    } else {
      token.Max = kREOpenBound;
    }
  }
  if (AtEnd() || Peek() != '}') {
    if (!AtEnd()) ++FState.P;
    Error(sUnmatchedCurlyBracket, token.Start);
  }
  ++FState.P;
  return token;
}

char32_t TRELex::ReadOctal(int maxDigits) {
  char32_t value = 0;
  // Stops at maxDigits or the first non-octal unit; no digit gives 0, so a lone "\0" is U+0000 and
  // "\012" is 1 * 8 + 2 = 10.
  for (int i = 0; i < maxDigits && REIsOctalDigit(Peek()) && !AtEnd(); ++i) {
    value = value * 8 + (Peek() - '0');
    ++FState.P;
  }
  return value;
}

char32_t TRELex::ReadHex(const TRELexToken& token) {
  char32_t value = 0;
  // Braced form: one to six hex digits, so "\x{263A}" is 0x263A, and a value of 0x110000 or more
  // is refused. A bad unit first in the braces reports a missing digit, a later one a missing
  // brace.
  if (Peek() == '{' && !AtEnd()) {
    ++FState.P;
    int digits = 0;
    while (!AtEnd() && Peek() != '}') {
      const int digit = REHexDigitValue(Peek());
      ++FState.P;
      if (digit < 0)
        Error(digits == 0 ? sHexDigitIsRequired : sMissingRightBraceOnEscx, token.Start);
      if (++digits > 6) Error(sMissingRightBraceOnEscx, token.Start);
      value = value * 16 + static_cast<char32_t>(digit);
    }
    if (AtEnd()) Error(sMissingRightBraceOnEscx, token.Start);
    ++FState.P;  // "}"
    // "\x{}" leaves the loop with no digits and is reported here.
    if (digits == 0) Error(sHexDigitIsRequired, token.Start);
    if (value >= 0x110000) Error(sCodePointRangeOver, token.Start);
    return value;
  }
  // The unbraced form takes exactly two hex digits: "\x41" is 0x41, while "\x4" at the end or
  // before a non-hex unit fails.
  for (int i = 0; i < 2; ++i) {
    if (AtEnd()) Error(sHexDigitIsRequired, token.Start);
    const int digit = REHexDigitValue(Peek());
    ++FState.P;
    if (digit < 0) Error(sHexDigitIsRequired, token.Start);
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

char32_t TRELex::ReadControl(const TRELexToken& token) {
  if (AtEnd()) Error(sInvalidEscapeCharacterSyntax, token.Start);
  char32_t x = Peek();
  ++FState.P;
  if (x == '\\') {
    // A backslash as the control letter is written twice.
    const bool doubled = !AtEnd() && Peek() == '\\';
    if (!AtEnd()) ++FState.P;
    if (!doubled) Error(sInvalidEscapeCharacterSyntax, token.Start);
  }
  // The letter is upper-cased, must lie in 0x40 to 0x5F, and the XOR clears bit 6: "\cA" is 0x41 ^
  // 0x40 = 1, "\c[" is 0x1B, and "\c?" (0x3F) is refused.
  if (x >= 'a' && x <= 'z') x -= 0x20;
  if (x < 0x40 || x > 0x5F) Error(sInvalidEscapeCharacterSyntax, token.Start);
  return x ^ 0x40;
}

bool TRELex::LexCharEscape(char16_t c, TRELexToken& token) {
  // Kind stays tkChar even when false is returned; the octal path of LexClassEscape relies on
  // this, since it sets only Char.
  token.Kind = tkChar;
  if (const char16_t simple = RESimpleEscapeChar(c)) {
    token.Char = simple;
    return true;
  }
  switch (c) {
    case 'c':
      token.Char = ReadControl(token);
      return true;
    case 'x':
      token.Char = ReadHex(token);
      return true;
    case '0':
      token.Char = ReadOctal(2);
      return true;
    default:
      return false;
  }
}

namespace {

// The token of a shorthand class escape, or tkEnd.
TREToken ShorthandToken(char16_t c) {
  switch (c) {
    case 'd':
      return tkDigitChar;
    case 'D':
      return tkNEDigitChar;
    case 'w':
      return tkWordChar;
    case 'W':
      return tkNEWordChar;
    case 's':
      return tkSpaceChar;
    case 'S':
      return tkNESpaceChar;
    case 'h':
      return tkHorizontalSpaceChar;
    case 'H':
      return tkNEHorizontalSpaceChar;
    case 'v':
      return tkVerticalSpaceChar;
    case 'V':
      return tkNEVerticalSpaceChar;
    default:
      return tkEnd;
  }
}

}  // namespace

TRELexToken TRELex::LexEscape(TRELexToken token) {
  if (AtEnd()) Error(sRegExpNotCompleted, token.Start);
  const char16_t c = Peek();
  ++FState.P;
  // Character escapes are tried first, so "\0" is always octal and never a back-reference.
  if (LexCharEscape(c, token)) return token;
  if (const TREToken shorthand = ShorthandToken(c); shorthand != tkEnd) {
    token.Kind = shorthand;
    return token;
  }
  switch (c) {
    case 'A':
      token.Kind = tkTHead;
      return token;
    case 'Z':
      token.Kind = tkTTail;
      return token;
    case 'z':
      token.Kind = tkTTailEnd;
      return token;
    case 'b':
      token.Kind = tkWordBoundary;
      return token;
    case 'B':
      token.Kind = tkNEWordBoundary;
      return token;
    case 'R':
      token.Kind = tkLineBreak;
      return token;
    case 'X':
      token.Kind = tkCombiningSequence;
      return token;
    case 'p':
    case 'P':
      return LexProperty(token, c == 'P');
    case 'G':
      token.Kind = tkGlobalPos;
      return token;
    case 'K':
      token.Kind = tkKeepPattern;
      return token;
    case 'g':
    case 'k':
      return LexReference(token, c == 'g');
    case 'N':
      Error(sNotRecognized, token.Start);
    default:
      break;
  }
  if (c >= '1' && c <= '9') {
    // A number up to 9, or up to the groups opened so far plus one, is a
    // back-reference; otherwise the digits are read again as octal.
    const int digitsStart = FState.P - 1;
    int value = c - '0';
    while (IsDigit(Peek()) && !AtEnd()) {
      value = std::min(value * 10 + (Peek() - '0'), kNumberCap);
      ++FState.P;
    }
    // With three groups opened, "\5" is a reference (at most 9), but "\12" exceeds both 9 and 4,
    // so P returns to the "1" and octal gives 10. For "\81", "8" is no octal digit, so the token
    // is '8' and "1" is left for the next token.
    if (value <= 9 || value <= FState.GroupCount + 1) return NumberReference(token, value);
    FState.P = digitsStart;
    token.Kind = tkChar;
    if (REIsOctalDigit(c)) {
      token.Char = ReadOctal(3);
    } else {
      token.Char = c;
      ++FState.P;
    }
    return token;
  }
  // Any other escaped unit stands for itself; stepping back lets ReadCodePoint read it as a whole
  // character.
  --FState.P;
  token.Kind = tkChar;
  token.Char = ReadCodePoint();
  return token;
}

TRELexToken TRELex::LexClass(TRELexToken token) {
  if (AtEnd()) {
    // P goes to the end so the error span covers the whole unclosed class.
    FState.P = Length();
    Error(sUnmatchedBigPar, token.Start);
  }
  const bool first = FState.ClassFirst;
  FState.ClassFirst = false;
  const char16_t c = Peek();
  if (c == ']') {
    // A "]" is a member when another "]" follows it, or when it comes first after "[^": "[^]a]"
    // excludes "]" and "a", while "[]" is an empty class.
    const bool literal = Peek(1) == ']' && FState.P + 1 < Length();
    if (!literal && !(first && FState.Context == ctNegativeCharClass)) {
      ++FState.P;
      FState.Context = ctNormal;
      token.Kind = tkCharClassEnd;
      return token;
    }
    ++FState.P;
    token.Kind = tkChar;
    token.Char = ']';
    return LexRange(token);
  }
  if (c == '[' && Peek(1) == ':' && IsPosixClassAhead(FState.P + 1)) return LexPosixClass(token);
  if (c == '\\') {
    ++FState.P;
    token = LexClassEscape(token);
    // Only a single character can start a range; shorthand and property tokens are returned as
    // they are.
    return token.Kind == tkChar ? LexRange(token) : token;
  }
  token.Kind = tkChar;
  token.Char = ReadCodePoint();
  return LexRange(token);
}

TRELexToken TRELex::LexClassEscape(TRELexToken token) {
  if (AtEnd()) Error(sRegExpNotCompleted, token.Start);
  const char16_t c = Peek();
  ++FState.P;
  if (LexCharEscape(c, token)) return token;
  if (const TREToken shorthand = ShorthandToken(c); shorthand != tkEnd) {
    token.Kind = shorthand;
    return token;
  }
  // Inside a class "\1" to "\7" are always octal, never back-references: "[\101]" holds 1 * 64 + 0
  // * 8 + 1 = 65, 'A'; "\8" and "\9" fall through and stand for the digit.
  if (c >= '1' && c <= '7') {
    --FState.P;
    token.Char = ReadOctal(3);
    return token;
  }
  if (c == 'p' || c == 'P') return LexProperty(token, c == 'P');
  // Every other escaped character stands for itself, "\b" and the other
  // letters of assertions included.
  --FState.P;
  token.Kind = tkChar;
  token.Char = ReadCodePoint();
  return token;
}

TRELexToken TRELex::LexRange(TRELexToken token) {
  const int dash = FState.P;
  // A "-" that is the pattern's last unit or comes before "]" or "[:" is a member, so "[a-]" holds
  // "a" and "-".
  if (Peek() != '-' || dash + 1 >= Length()) return token;
  const char16_t next = FPattern[dash + 1];
  if (next == ']' || (next == '[' && Peek(2) == ':')) return token;
  FState.P = dash + 1;
  char32_t last = 0;
  if (next == '\\') {
    ++FState.P;
    const TRELexToken end = LexClassEscape(token);
    // For "[a-\d]" this returns 'a'; the next call reads "-" as a plain member, then the digit
    // shorthand follows.
    if (end.Kind != tkChar) {
      // "-" before a class escape is a member itself.
      FState.P = dash;
      return token;
    }
    last = end.Char;
  } else {
    last = ReadCodePoint();
  }
  // A reversed range such as "z-a" is refused; equal ends, as in "a-a", pass.
  if (last < token.Char) Error(sInvalideBigParRange, token.Start);
  token.Kind = tkRangeChar;
  token.To = last;
  return token;
}

namespace {

// Characters a property name may be written with and that are left out of
// it: "-", "_" and white space.
bool IsDroppedInPropertyName(char16_t c) {
  // The name is gathered without these units, so "L u" and "L_u" are both looked up as "Lu".
  return c == '-' || c == '_' || c == ' ' || (c >= 0x09 && c <= 0x0D);
}

bool IsPropertyNameChar(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '&';
}

bool StartsWithIs(std::u16string_view name) {
  return name.size() >= 2 && (name[0] == 'I' || name[0] == 'i') &&
         (name[1] == 'S' || name[1] == 's');
}

}  // namespace

TRELexToken TRELex::LexProperty(TRELexToken token, bool negative) {
  if (AtEnd()) Error(sInvalidProperty, token.Start);
  const char16_t first = Peek();
  ++FState.P;
  if (first != '{') {
    // One letter: a general category other than C.
    static constexpr std::pair<char16_t, TUnicodeProperty> kLetters[] = {
        {'L', upL}, {'M', upM}, {'N', upN}, {'P', upP}, {'S', upS}, {'Z', upZ}};
    const auto it = std::find_if(std::begin(kLetters), std::end(kLetters),
                                 [first](const auto& entry) { return entry.first == first; });
    if (it == std::end(kLetters)) Error(sInvalidProperty, token.Start);
    token.Kind = negative ? tkNEProperty : tkProperty;
    token.Property = it->second;
    return token;
  }
  // "\p{^...}" negates like "\P"; using both at once is refused.
  if (Peek() == '^' && !AtEnd()) {
    ++FState.P;
    if (negative) Error(sInvalidProperty, token.Start);  // no "\P{^...}"
    negative = true;
  }
  const int nameStart = FState.P;
  std::u16string name;
  while (!AtEnd() && Peek() != '}') {
    const char16_t c = Peek();
    ++FState.P;
    if (IsDroppedInPropertyName(c)) continue;
    if (!IsPropertyNameChar(c)) Error(sInvalidProperty, token.Start);
    name.push_back(c);
  }
  if (AtEnd()) Error(sMissingRightBrace, token.Start);
  // written keeps the name as it appears, dropped units included, for the error text.
  const std::u16string_view written =
      std::u16string_view(FPattern).substr(nameStart, FState.P - nameStart);
  ++FState.P;  // "}"
  TUnicodeProperty property = upC;
  // The name is tried as given; then, only when it starts with "Is", the rest as a POSIX class and
  // last "In" plus the rest, which must be a block: "IsXyz" goes through "IsXyz", "Xyz" and
  // "InXyz".
  if (FindUnicodeProperty(name, property)) {
    token.Kind = negative ? tkNEProperty : tkProperty;
    token.Property = property;
    return token;
  }
  if (!StartsWithIs(name)) ErrorWithText(sPropertyUnknown, written);
  // "Is" and a POSIX word is that POSIX class; "Is" and a block name is the
  // block.
  const std::u16string_view rest = std::u16string_view(name).substr(2);
  if (const TREPosixClassKind posix = REFindPosixClass(rest, false); posix != pckNone) {
    token.Kind = negative ? tkNEPosixBracket : tkPosixBracket;
    token.Posix = posix;
    return token;
  }
  if (!FindUnicodeProperty(u"In" + std::u16string(rest), property) || property < upBlockFirst)
    ErrorWithText(sPropertyUnknown, written);
  token.Kind = negative ? tkNEProperty : tkProperty;
  token.Property = property;
  return token;
}

TRELexToken TRELex::LexPosixClass(TRELexToken token) {
  FState.P += 2;  // "[:"
  bool negative = false;
  if (Peek() == '^') {
    ++FState.P;
    negative = true;
  }
  const int nameStart = FState.P;
  while (Peek() != ':') ++FState.P;  // a ":" lies ahead (IsPosixClassAhead)
  const std::u16string_view name =
      std::u16string_view(FPattern).substr(nameStart, FState.P - nameStart);
  ++FState.P;  // ":"
  const TREPosixClassKind kind = REFindPosixClass(name, true);
  if (kind == pckNone) {
    // The "]" is consumed when present so the reported position covers the whole "[:name:]".
    if (Peek() == ']' && !AtEnd()) ++FState.P;
    ErrorWithText(sPosixClassUnkown, name);
  }
  // A "]" must follow the closing ":" at once; for "[:digit:x]" the "x" is consumed and an
  // unmatched bracket is reported.
  if (AtEnd() || Peek() != ']') {
    if (!AtEnd()) ++FState.P;
    Error(sUnmatchedBigPar, token.Start);
  }
  ++FState.P;  // "]"
  token.Kind = negative ? tkNEPosixBracket : tkPosixBracket;
  token.Posix = kind;
  return token;
}
