#pragma once

// The lexer: turns the pattern into tokens one at a time. The parser can
// save the lexer's state and return to it, which gives it look-ahead.

#include <string>
#include <string_view>
#include <vector>

#include "regex/REErrors.h"
#include "regex/RETypes.h"
#include "regex/UnicodeProp.h"

struct TRELexToken {
  TREToken Kind = tkEnd;
  char32_t Char = 0;  // tkChar; From of tkRangeChar
  char32_t To = 0;    // tkRangeChar
  int Min = 0;        // quantifiers
  int Max = 0;
  int Start = 0;  // pattern index of the token's first code unit
  TREOptions Options;
  TUnicodeProperty Property = upC;    // tkProperty, tkNEProperty
  TREPosixClassKind Posix = pckNone;  // tkPosixBracket, tkNEPosixBracket
  // tkGroupBegin: the group's number; tkReference: the group referred to;
  // tkReferenceRelative: how many groups back; tkGoSub: the group called
  // (0: the whole pattern); tkGoSubRelative: groups ahead (+) or back (-);
  // tkIfMatchRef, tkInSubRef: the group tested; tkCallout: the callout
  // number; verbs: 1 when a name was given, else 0.
  int Number = 0;
  // tkGroupBegin (empty: unnamed), tkNamedReference, tkGoSubName, the
  // conditions by name (tkIfMatchRef, tkInSubRef), verbs (their name).
  std::u16string Name;
  TREOptions NewOptions;  // tkOption, tkLParWithOption: the set they make
};

class TRELex {
 public:
  struct TState {
    int P = 0;
    TREContextKind Context = ctNormal;
    TREOptions Options;
    int GroupCount = 0;
    bool ClassFirst = false;
  };

  TRELex(const std::u16string& pattern, TREOptions options);

  TRELexToken Next();
  TState Save() const { return FState; }
  void Restore(const TState& state) { FState = state; }
  void PushOptions() { FOptionStack.push_back(FState.Options); }
  void PopOptions() {
    FState.Options = FOptionStack.back();
    FOptionStack.pop_back();
  }
  void SetOptions(TREOptions options) { FState.Options = options; }
  // Groups opened so far; a branch reset sets it back for each alternative.
  int GroupCount() const { return FState.GroupCount; }
  void SetGroupCount(int count) { FState.GroupCount = count; }
  // Raises EQuilRegExpCompile with message, the token starting at
  // tokenStart and the lexer's position.
  [[noreturn]] void Error(const TREMessage& message, int tokenStart) const;

 private:
  bool AtEnd() const { return FState.P >= Length(); }
  int Length() const { return static_cast<int>(FPattern.size()); }
  char16_t Peek(int offset = 0) const;
  char32_t ReadCodePoint();
  bool IsPosixClassAhead(int colonAt) const;

  TRELexToken LexNormal(TRELexToken token);
  // Steps over what produces no token: white space in extended mode,
  // "(?#...)" comments, "\Q" and "\E".
  void SkipNonTokens();
  TRELexToken LexGroupOpener(TRELexToken token);
  TRELexToken LexQuestionGroup(TRELexToken token);
  TRELexToken LexOptions(TRELexToken token);
  // "(*" then a verb word, an optional ":name" and ")", at the word.
  TRELexToken LexVerb(TRELexToken token);
  // "(?C" then optional digits and ")", at the "C".
  TRELexToken LexCallout(TRELexToken token);
  // A group name up to close; the lexer ends after close.
  std::u16string ReadName(const TRELexToken& token, char16_t close);
  // Decimal digits up to close (none: no close is read).
  int ReadGroupNumber(const TRELexToken& token, char16_t close);
  // "\k" and "\g" after the letter.
  TRELexToken LexReference(TRELexToken token, bool isG);
  // A back-reference by number: refused under named groups only.
  TRELexToken NumberReference(TRELexToken token, int number);
  // Subroutine calls and conditions (RELexCall.cpp).
  bool IsCallAhead() const;
  TRELexToken LexCall(TRELexToken token);
  TRELexToken LexCallNumber(TRELexToken token, char16_t close);
  TRELexToken LexCallReference(TRELexToken token);
  TRELexToken LexCondition(TRELexToken token);
  TRELexToken LexBound(TRELexToken token);
  int ReadBoundNumber(const TRELexToken& token);
  TRELexToken LexEscape(TRELexToken token);
  TRELexToken LexClass(TRELexToken token);
  TRELexToken LexClassEscape(TRELexToken token);
  TRELexToken LexRange(TRELexToken token);
  // "\p" and "\P" after the letter; negative for "\P".
  TRELexToken LexProperty(TRELexToken token, bool negative);
  // "[:name:]" or "[:^name:]" inside a bracket class, at the "[".
  TRELexToken LexPosixClass(TRELexToken token);
  // Raises EQuilRegExpCompile with message filled with text (not with the
  // token) and the lexer's position.
  [[noreturn]] void ErrorWithText(const TREMessage& message, std::u16string_view text) const;
  // The common single-character escapes (control characters, "\c", "\x",
  // octal "\0"); false when c is none of them.
  bool LexCharEscape(char16_t c, TRELexToken& token);
  char32_t ReadOctal(int maxDigits);
  char32_t ReadHex(const TRELexToken& token);
  char32_t ReadControl(const TRELexToken& token);

  const std::u16string& FPattern;
  TState FState;
  std::vector<TREOptions> FOptionStack;
};
