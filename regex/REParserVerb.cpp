// The parser's backtracking-control verbs and callouts, explicit and
// automatic. Takes the verb and callout tokens, gives verb nodes (the name
// entered in the program's mark names) and callout items.

#include <algorithm>

#include "regex/REBinCode.h"
#include "regex/RECallout.h"
#include "regex/REParser.h"

namespace {

// Tokens that open a parenthesised construct: an automatic callout before
// one describes the opener alone.
bool IsOpener(TREToken kind) {
  switch (kind) {
    case tkLPar:
    case tkGroupBegin:
    case tkLParWithOption:
    case tkAheadMatch:
    case tkAheadNoMatch:
    case tkBehindMatch:
    case tkBehindNoMatch:
    case tkNoBackTrack:
    case tkBranchReset:
      return true;
    default:
      return false;
  }
}

constexpr int kAutoCalloutNumber = 255;

}  // namespace

TRECode* TREParser::Verb(TREOperator op) {
  int nameIndex = -1;
  if (FToken.Number != 0) {
    std::vector<std::u16string>& names = FProgram.MarkNames;
    const auto found = std::find(names.begin(), names.end(), FToken.Name);
    nameIndex = static_cast<int>(found - names.begin());
    if (found == names.end()) names.push_back(FToken.Name);
  }
  TREBinCode* verb = NewBin(op, nullptr, nullptr);
  verb->Min = nameIndex;
  NextToken();
  return verb;
}

// The item after the callout starts where the lexer stands now, just past
// the ")".
TRECode* TREParser::Callout() {
  TRECode* callout = NewCode<TRECalloutCode>(FToken.Number, FLex.Save().P + 1, 1);
  NextToken();
  return callout;
}

// A quantified factor is described whole, a parenthesised construct by its
// opener, any other item by its own text (a literal run by the run).
TRECode* TREParser::WithAutoCallout(const TRELexToken& first, int firstEnd, bool quantified,
                                    TRECode* item) {
  if (!first.Options.Contains(roAutoCallout) || first.Kind == tkCallout || first.Kind == tkOption)
    return item;
  const int end = quantified || !IsOpener(first.Kind) ? FToken.Start : firstEnd;
  TRECode* callout =
      NewCode<TRECalloutCode>(kAutoCalloutNumber, first.Start + 1, end - first.Start);
  return NewBin(opConcat, callout, item);
}
