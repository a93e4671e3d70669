// The lexer's group openers and references: "(" with what may follow it
// ("?:", names, look-around, atomic groups, branch reset, inline options)
// and the back-reference escapes "\k" and "\g". Takes the pattern at the
// lexer's position, gives one token.

#include "regex/RECharClass.h"
#include "regex/RECharUtil.h"
#include "regex/REErrors.h"
#include "regex/RELex.h"

namespace {

bool IsDecimal(char16_t c) {
  return c >= '0' && c <= '9';
}

// Digit values above this are only compared against limits, never used.
constexpr int kGroupNumberCap = 1000000;

}  // namespace

TRELexToken TRELex::LexGroupOpener(TRELexToken token) {
  const char16_t next = Peek();
  if (next == '?' && FState.P + 1 < Length()) {
    ++FState.P;
    return LexQuestionGroup(token);
  }
  if (next == '*') {
    ++FState.P;
    return LexVerb(token);
  }
  if (next == '?') {
    FState.P = std::min(FState.P + 2, Length());
    Error(sNotRecognized, token.Start);
  }
  if (FState.Options.Contains(roNamedGroupOnly)) {
    token.Kind = tkLPar;
  } else {
    token.Kind = tkGroupBegin;
    token.Number = ++FState.GroupCount;
  }
  return token;
}

// After "(?".
TRELexToken TRELex::LexQuestionGroup(TRELexToken token) {
  const char16_t c = Peek();
  const char16_t after = Peek(1);
  const auto take = [&](int units, TREToken kind) {
    FState.P += units;
    token.Kind = kind;
    return token;
  };
  if (IsCallAhead()) return LexCall(token);
  switch (c) {
    case '(':
      return LexCondition(token);
    case ':':
      return take(1, tkLPar);
    case ')':
      return take(1, tkEmpty);
    case '=':
      return take(1, tkAheadMatch);
    case '!':
      return after == ')' && FState.P + 1 < Length() ? take(2, tkFail) : take(1, tkAheadNoMatch);
    case '>':
      return take(1, tkNoBackTrack);
    case '|':
      return take(1, tkBranchReset);
    case '<':
      if (after == '=' || after == '!')
        return take(2, after == '=' ? tkBehindMatch : tkBehindNoMatch);
      ++FState.P;
      token.Name = ReadName(token, '>');
      break;
    case '\'':
      ++FState.P;
      token.Name = ReadName(token, '\'');
      break;
    case 'P':
      ++FState.P;
      if (after == '<') {
        ++FState.P;
        token.Name = ReadName(token, '>');
        break;
      }
      if (after == '=') {
        ++FState.P;
        token.Name = ReadName(token, ')');
        token.Kind = tkNamedReference;
        return token;
      }
      if (after == '>') {
        ++FState.P;
        token.Name = ReadName(token, ')');
        token.Kind = tkGoSubName;
        return token;
      }
      if (!AtEnd()) ++FState.P;
      Error(sGroupNameIsEmpty, token.Start);
    case 'C':
      return LexCallout(token);
    default:
      if ((c >= 'a' && c <= 'z') || c == '-') return LexOptions(token);
      ++FState.P;
      Error(sNotRecognized, token.Start);
  }
  token.Kind = tkGroupBegin;
  token.Number = ++FState.GroupCount;
  return token;
}

// "(?" then letters, each setting an option, or clearing it when it
// stands after a "-" ("(?i-sm)" sets i and clears s and m; a further "-",
// as in "(?-s-m)", changes nothing); ends at ")" (for the rest of the
// enclosing group) or ":" (for a group of its own). A "-" must be followed
// by a letter.
TRELexToken TRELex::LexOptions(TRELexToken token) {
  TREOptions options = FState.Options;
  bool clear = false;
  bool bareMinus = false;
  for (;;) {
    if (AtEnd()) Error(sOptionNotCompleted, token.Start);
    const char16_t c = Peek();
    ++FState.P;
    if (c == ')' || c == ':') {
      if (bareMinus) Error(sNotRecognized, token.Start);
      token.Kind = c == ')' ? tkOption : tkLParWithOption;
      token.NewOptions = options;
      return token;
    }
    if (c == '-' && !bareMinus) {
      clear = true;
      bareMinus = true;
      continue;
    }
    TREOption option = roNone;
    switch (c) {
      case 'i':
        option = roIgnoreCase;
        break;
      case 'm':
        option = roMultiLine;
        break;
      case 'n':
        option = roNamedGroupOnly;
        break;
      case 's':
        option = roSingleLine;
        break;
      case 'x':
        option = roExtended;
        break;
      case 'w':
        option = roIgnoreWidth;
        break;
      case 'k':
        option = roIgnoreKana;
        break;
      default:
        Error(sNotRecognized, token.Start);
    }
    options.Set(option, !clear);
    bareMinus = false;
  }
}

std::u16string TRELex::ReadName(const TRELexToken& token, char16_t close) {
  const int nameStart = FState.P;
  while (!AtEnd() && Peek() != close) {
    const int at = FState.P;
    const char32_t c = ReadCodePoint();
    if (!REIsWordChar(c, false) || (at == nameStart && IsDecimal(static_cast<char16_t>(c))))
      Error(sInvalidCharInGroupName, token.Start);
  }
  if (AtEnd()) Error(sNoEndOfGroup, token.Start);
  std::u16string name = FPattern.substr(nameStart, FState.P - nameStart);
  ++FState.P;  // close
  if (name.empty()) Error(sGroupNameIsEmpty, token.Start);
  return name;
}

int TRELex::ReadGroupNumber(const TRELexToken& token, char16_t close) {
  if (AtEnd() || !IsDecimal(Peek())) {
    if (!AtEnd()) ++FState.P;
    Error(sGroupNumberIsEmpty, token.Start);
  }
  int value = 0;
  while (!AtEnd() && IsDecimal(Peek())) {
    value = std::min(value * 10 + (Peek() - '0'), kGroupNumberCap);
    ++FState.P;
  }
  if (close != 0) {
    if (AtEnd() || Peek() != close) {
      if (!AtEnd()) ++FState.P;
      Error(sNotTerminated, token.Start);
    }
    ++FState.P;
  }
  return value;
}

TRELexToken TRELex::NumberReference(TRELexToken token, int number) {
  if (FState.Options.Contains(roNamedGroupOnly)) Error(sUseNamedGroup, token.Start);
  token.Kind = tkReference;
  token.Number = number;
  return token;
}

// After "\k" or "\g": "<name>", "'name'", "{name}", digits, "-" and digits,
// or those two inside "{}"; "\g<...>" and "\g'...'" are subroutine calls.
TRELexToken TRELex::LexReference(TRELexToken token, bool isG) {
  const char16_t c = Peek();
  if (AtEnd()) Error(sGroupNumberIsEmpty, token.Start);
  char16_t close = 0;
  if (c == '{') {
    close = '}';
  } else if (c == '<' || c == '\'') {
    if (isG) return LexCallReference(token);
    close = c == '<' ? '>' : '\'';
  }
  if (close != 0) ++FState.P;
  if (close != 0 && close != '}') {
    token.Kind = tkNamedReference;
    token.Name = ReadName(token, close);
    return token;
  }
  const char16_t first = Peek();
  if (first == '-') {
    ++FState.P;
    token.Kind = tkReferenceRelative;
    token.Number = ReadGroupNumber(token, close);
    if (FState.Options.Contains(roNamedGroupOnly)) Error(sUseNamedGroup, token.Start);
    return token;
  }
  if (IsDecimal(first) || close == 0) return NumberReference(token, ReadGroupNumber(token, close));
  token.Kind = tkNamedReference;
  token.Name = ReadName(token, close);
  return token;
}
