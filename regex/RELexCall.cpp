// The lexer's subroutine calls and conditions: "(?R)", "(?n)", "(?+n)",
// "(?-n)", "(?&name)", "(?P>name)", "\g<...>" and "\g'...'", and the
// condition that follows "(?(". Takes the pattern at the lexer's position,
// gives one token.

#include "regex/REErrors.h"
#include "regex/RELex.h"

namespace {

bool IsDecimal(char16_t c) {
  return c >= '0' && c <= '9';
}

bool IsSign(char16_t c) {
  return c == '+' || c == '-';
}

}  // namespace

bool TRELex::IsCallAhead() const {
  const char16_t c = Peek();
  return IsDecimal(c) || (IsSign(c) && IsDecimal(Peek(1))) || (c == 'R' && Peek(1) == ')') ||
         c == '&';
}

// After "(?": "R)", digits, a signed number or "&name", each up to ")".
TRELexToken TRELex::LexCall(TRELexToken token) {
  const char16_t c = Peek();
  if (c == 'R') {
    FState.P += 2;
    token.Kind = tkGoSub;
    token.Number = 0;
    return token;
  }
  if (c == '&') {
    // Every character up to ")" is the name; a name no group has is
    // reported once the whole pattern is read.
    ++FState.P;
    const int nameStart = FState.P;
    while (!AtEnd() && Peek() != ')') ++FState.P;
    if (AtEnd()) Error(sNoEndOfGroup, token.Start);
    token.Name = FPattern.substr(nameStart, FState.P - nameStart);
    ++FState.P;
    if (token.Name.empty()) Error(sGroupNameIsEmpty, token.Start);
    token.Kind = tkGoSubName;
    return token;
  }
  token = LexCallNumber(token, ')');
  if (AtEnd() || Peek() != ')') {
    if (!AtEnd()) ++FState.P;
    Error(sUnmatchedSmallPar, token.Start);
  }
  ++FState.P;
  return token;
}

// A group number, optionally signed, as the target of a call; close (if not
// 0) must follow and is read.
TRELexToken TRELex::LexCallNumber(TRELexToken token, char16_t close) {
  const char16_t sign = Peek();
  if (IsSign(sign)) ++FState.P;
  // The closing delimiter of "(?n)" is checked by the caller, which
  // reports it differently.
  const int number = ReadGroupNumber(token, close == ')' ? 0 : close);
  if (FState.Options.Contains(roNamedGroupOnly)) Error(sUseNamedGroup, token.Start);
  token.Kind = IsSign(sign) ? tkGoSubRelative : tkGoSub;
  token.Number = sign == '-' ? -number : number;
  return token;
}

// After "\g", at "<" or "'": a number, a signed number or a name.
TRELexToken TRELex::LexCallReference(TRELexToken token) {
  const char16_t close = Peek() == '<' ? '>' : '\'';
  ++FState.P;
  const char16_t c = Peek();
  if (IsDecimal(c) || IsSign(c)) return LexCallNumber(token, close);
  token.Kind = tkGoSubName;
  token.Name = ReadName(token, close);
  return token;
}

// After "(?", at the "(" of the condition. A look-around or callout
// condition is left for the parser to read as an item of its own.
TRELexToken TRELex::LexCondition(TRELexToken token) {
  const auto notRecognized = [&]() {
    if (!AtEnd()) ++FState.P;
    Error(sConditionNotRecognized, token.Start);
  };
  const auto requireClose = [&]() {
    if (AtEnd() || Peek() != ')') notRecognized();
    ++FState.P;
  };
  if (Peek(1) == '?') {
    token.Kind = tkIfMatch;
    return token;
  }
  ++FState.P;
  const char16_t c = Peek();
  if (IsDecimal(c)) {
    token.Kind = tkIfMatchRef;
    token.Number = ReadGroupNumber(token, 0);
    requireClose();
    return token;
  }
  if (c == '<' || c == '\'') {
    ++FState.P;
    token.Kind = tkIfMatchRef;
    token.Name = ReadName(token, c == '<' ? '>' : '\'');
    requireClose();
    return token;
  }
  if (c == 'R') {
    ++FState.P;
    token.Kind = tkInSubRef;
    if (Peek() == '&') {
      ++FState.P;
      token.Name = ReadName(token, ')');
      return token;
    }
    if (IsDecimal(Peek())) token.Number = ReadGroupNumber(token, 0);
    requireClose();
    return token;
  }
  static constexpr std::u16string_view kDefine = u"DEFINE)";
  if (FPattern.size() - FState.P >= kDefine.size()) {
    bool same = true;
    for (std::size_t i = 0; i < kDefine.size() && same; ++i) {
      char16_t u = FPattern[FState.P + i];
      if (u >= 'a' && u <= 'z') u = static_cast<char16_t>(u - 'a' + 'A');
      same = u == kDefine[i];
    }
    if (same) {
      FState.P += static_cast<int>(kDefine.size());
      token.Kind = tkDefine;
      return token;
    }
  }
  notRecognized();
  return token;
}
