// The lexer's backtracking-control verbs "(*...)" and callouts "(?C...)".
// Takes the pattern after "(*" or "(?", gives one token.

#include <algorithm>
#include <string_view>

#include "regex/REErrors.h"
#include "regex/RELex.h"

namespace {

// One verb spelling: its token kind, whether a ":name" may follow it, and whether one must.
struct TVerbWord {
  std::u16string_view Word;
  TREToken Kind;
  bool MayHaveName;
  bool MustHaveName;
};

// The first row whose word and name rules both fit wins; the empty word with a required name makes
// "(*:x)" a mark, while "(*)" fits no row.
constexpr TVerbWord kVerbWords[] = {
    {u"PRUNE", tkbcPrune, true, false},    {u"SKIP", tkbcSkip, true, false},
    {u"MARK", tkbcMark, true, true},       {u"", tkbcMark, true, true},
    {u"THEN", tkbcThen, true, false},      {u"COMMIT", tkbcCommit, true, false},
    {u"ACCEPT", tkbcAccept, false, false}, {u"FAIL", tkFail, false, false},
    {u"F", tkFail, false, false},
};

// Only ASCII a to z are raised; every other unit stays as it is.
char16_t UpperAscii(char16_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 'a' + 'A') : c;
}

// "SKIP" is the one verb word taken in any letter case.
bool IsWord(std::u16string_view text, const TVerbWord& verb) {
  // Other words must match exactly, case included; for SKIP the text is raised and compared, so
  // "skip" and "Skip" match.
  if (verb.Kind != tkbcSkip) return text == verb.Word;
  return text.size() == verb.Word.size() &&
         std::equal(text.begin(), text.end(), verb.Word.begin(),
                    [](char16_t a, char16_t b) { return UpperAscii(a) == b; });
}

// Clamping keeps the running value from overflowing; anything above 255 is refused below anyway.
constexpr int kCalloutNumberCap = 1000;

}  // namespace

// A name runs from ":" to the next ")", whatever it holds.
TRELexToken TRELex::LexVerb(TRELexToken token) {
  const std::size_t close = FPattern.find(u')', FState.P);
  if (close == std::u16string::npos) {
    FState.P = Length();
    Error(sUnterminatedVerbPattern, token.Start);
  }
  const std::u16string_view body = std::u16string_view(FPattern).substr(FState.P, close - FState.P);
  const std::size_t colon = body.find(u':');
  const bool named = colon != std::u16string_view::npos;
  const std::u16string_view word = named ? body.substr(0, colon) : body;
  // The position moves past ")" before the lookup, so an unknown word still leaves it after the
  // verb.
  FState.P = static_cast<int>(close) + 1;
  for (const TVerbWord& verb : kVerbWords) {
    if (!IsWord(word, verb) || (named && !verb.MayHaveName) || (!named && verb.MustHaveName))
      continue;
    token.Kind = verb.Kind;
    // Number is 1 when a name follows the colon, even an empty one, and 0 otherwise.
    token.Number = named ? 1 : 0;
    if (named) token.Name = std::u16string(body.substr(colon + 1));
    return token;
  }
  Error(sUnterminatedVerbPattern, token.Start);
}

TRELexToken TRELex::LexCallout(TRELexToken token) {
  ++FState.P;  // "C"
  int number = 0;
  // No digits leaves 0, so "(?C)" gives callout 0.
  while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
    number = std::min(number * 10 + (Peek() - '0'), kCalloutNumberCap);
    ++FState.P;
  }
  if (number > 255) Error(sRangeOverCalloutNumber, token.Start);
  // A wrong character is stepped over before the error; at the end nothing is.
  if (AtEnd() || Peek() != ')') {
    if (!AtEnd()) ++FState.P;
    Error(sUnmatchedSmallPar, token.Start);
  }
  ++FState.P;
  token.Kind = tkCallout;
  token.Number = number;
  return token;
}
