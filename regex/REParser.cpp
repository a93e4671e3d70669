// The parser's core: recursive descent over the lexer's tokens (RegExpr,
// Term, Factor, Primary) giving the code tree: literal runs, classes,
// anchors, quantifiers (simple repetitions of one item or general loops)
// and the checks made once the whole pattern is read. Groups, calls,
// conditionals and verbs are in REParserGroup.cpp, REParserCall.cpp and
// REParserVerb.cpp.

#include "regex/REParser.h"

#include <memory>

#include "regex/REBinCode.h"
#include "regex/RECharClass.h"
#include "regex/RECharUtil.h"
#include "regex/REErrors.h"
#include "regex/REReference.h"

namespace {

// The four tokens that repeat the item before them; Factor tests the token after an item with
// this, and LiteralRun tests the token after that one.
bool IsQuantifier(TREToken kind) {
  return kind == tkQuest || kind == tkStar || kind == tkPlus || kind == tkBound;
}

// Term stops on these without taking them, leaving a "|" to RegExpr and a ")" to the construct
// that opened the parenthesis, or to Parse.
bool EndsTerm(TREToken kind) {
  return kind == tkEnd || kind == tkUnion || kind == tkRPar;
}

// Items that match the empty text at one position only and so cannot be
// repeated ("^" and "$" can).
bool IsUnrepeatable(const TRECode* item) {
  // Among inner nodes only the keep node counts; look-arounds are refused separately in Quantify
  // with their own message.
  if (const auto* bin = dynamic_cast<const TREBinCode*>(item))
    return bin->Operator == opKeepPattern;
  return dynamic_cast<const TRETextHeadCode*>(item) != nullptr ||
         dynamic_cast<const TREGlobalPosCode*>(item) != nullptr ||
         dynamic_cast<const TRETextTailCode*>(item) != nullptr ||
         dynamic_cast<const TRETextEndCode*>(item) != nullptr ||
         dynamic_cast<const TREBoundaryCode*>(item) != nullptr;
}

}  // namespace

// Every node made is stored in the program held by reference, so the program must outlive both the
// parser and the tree it returns.
TREParser::TREParser(TREProgram& program)
    : FProgram(program), FLex(program.Expression, program.Options) {}

TREBinCode* TREParser::NewBin(TREOperator op, TRECode* left, TRECode* right) {
  // The node lives in a unique_ptr in BinCodes, so the raw pointer returned stays valid when that
  // vector grows.
  auto code = std::make_unique<TREBinCode>(op, left, right);
  TREBinCode* result = code.get();
  FProgram.BinCodes.push_back(std::move(code));
  return result;
}

TRECode* TREParser::Parse() {
  NextToken();
  TRECode* root = RegExpr();
  // The top-level RegExpr stops at the end or at a ")": for "a)b" it stops at ")" and the error
  // names the unmatched parenthesis.
  if (FToken.Kind != tkEnd) Error(FToken.Kind == tkRPar ? sUnmatchedSmallPar : sRegExpNotCompleted);
  // Both checks run only now, so a reference or call to a group opened later in the pattern is
  // resolved against the full group table.
  CheckReferences();
  CheckCalls();
  return root;
}

// Alternatives nest to the left: "a|b|c" gives union(union(a, b), c).
TRECode* TREParser::RegExpr() {
  TRECode* result = Term();
  while (FToken.Kind == tkUnion) {
    NextToken();
    TRECode* right = Term();
    result = NewBin(opUnion, result, right);
  }
  return result;
}

TRECode* TREParser::Term() {
  // An empty alternative, as in "a|" or "()", becomes an empty node, so operands below a union or
  // group are never null.
  if (EndsTerm(FToken.Kind)) return NewBin(opEmply, nullptr, nullptr);
  TRECode* result = Factor();
  while (!EndsTerm(FToken.Kind)) {
    TRECode* right = Factor();
    // Sequences nest to the left too: "x*y*z*" gives concat(concat(x*, y*), z*).
    result = NewBin(opConcat, result, right);
  }
  return result;
}

TRECode* TREParser::Factor() {
  // The first token and the lexer position just past it are taken before Primary moves on;
  // WithAutoCallout uses them to describe the item.
  const TRELexToken first = FToken;
  const int firstEnd = FLex.Save().P;
  TRECode* item = Primary();
  // Primary returns null only when the token starts no item, and then leaves that token current,
  // so the quantifier test below still sees it.
  if (!IsQuantifier(FToken.Kind)) {
    if (item == nullptr) Error(sNotRecognized);
    return WithAutoCallout(first, firstEnd, false, item);
  }
  // For "*a" Primary gets tkStar, which no case takes, Shorthand gives null and the "*" stays
  // current, so this error is raised.
  if (item == nullptr) Error(sNothingToRepeat);
  // Quantify takes one quantifier and its optional suffix; in "a**" the second "*" comes to Factor
  // again and fails as nothing to repeat.
  return WithAutoCallout(first, firstEnd, true, Quantify(item));
}

TRECode* TREParser::Quantify(TRECode* item) {
  // For "\A*" the text-head item is refused here, before any token is taken.
  if (IsUnrepeatable(item)) Error(sLoopOfLengthZeroCannotSpecified);
  if (const auto* bin = dynamic_cast<const TREBinCode*>(item);
      bin != nullptr && (bin->Operator == opAheadMatch || bin->Operator == opAheadNoMatch ||
                         bin->Operator == opBehindMatch || bin->Operator == opBehindNoMatch)) {
    Error(sLoopOfMatchAheadNotSpecified);
  }
  const TRELexToken quantifier = FToken;
  NextToken();
  TRELoopKind kind = lkGreedy;
  // "a*?" is reluctant and "a*+" possessive; the suffix token is taken so it never reaches Factor
  // as a new quantifier.
  if (FToken.Kind == tkQuest) {
    kind = lkReluctant;
    NextToken();
  } else if (FToken.Kind == tkPlus) {
    kind = lkPossessive;
    NextToken();
  }
  // A back-reference's repetitions differ in length from one match to the
  // next, so it repeats as a general loop.
  const bool single = dynamic_cast<TREBinCode*>(item) == nullptr && !item->DependsOnCaptures();
  const bool notLazy = kind != lkReluctant;
  TREOperator op = opLoop;
  TRELoopKind loopKind = kind;
  // Whatever no case changes stays a general opLoop with the kind read above.
  switch (quantifier.Kind) {
    case tkStar:
      // A greedy or possessive star over "." becomes opStar; the greedy one gets kind lkAny.
      if (notLazy && dynamic_cast<TREAnyCharCode*>(item) != nullptr) {
        op = opStar;
        // A possessive ".*+" keeps its kind: it must not give anything back.
        loopKind = kind == lkPossessive ? lkPossessive : lkAny;
      } else if (kind == lkGreedy && dynamic_cast<TRECombiningSequence*>(item) != nullptr) {
        op = opStar;
        loopKind = lkCombiningSequence;
      } else if (single && kind == lkGreedy && FCaptureDepth == 0) {
        op = opStar;
      }
      break;
    case tkPlus:
      // "+" and a bound get their own operator only over a single item that is not reluctant;
      // "a+?" stays a general loop.
      if (single && notLazy) op = opPlus;
      break;
    case tkBound:
      if (single && notLazy) op = opBound;
      break;
    default:
      break;  // "?" is always a general loop
  }
  TREBinCode* node = NewBin(op, item, nullptr);
  // Min and Max are copied from the quantifier token whichever operator was chosen; the item is
  // the left operand and the right stays null.
  node->Min = quantifier.Min;
  node->Max = quantifier.Max;
  node->LoopKind = loopKind;
  return node;
}

TRECode* TREParser::Primary() {
  const TREOptions options = FToken.Options;
  TRECode* item = nullptr;
  switch (FToken.Kind) {
    case tkChar:
      return LiteralRun();
    case tkCharClassFirst:
    case tkNegativeCharClassFirst:
      return CharClass();
    case tkLPar:
      return Group(0, u"", options);
    case tkGroupBegin:
      return Group(FToken.Number, FToken.Name, options);
    case tkLParWithOption:
      return Group(0, u"", FToken.NewOptions);
    case tkOption:
      return InlineOptions();
    case tkAheadMatch:
      return Assertion(opAheadMatch);
    case tkAheadNoMatch:
      return Assertion(opAheadNoMatch);
    case tkBehindMatch:
      return Assertion(opBehindMatch);
    case tkBehindNoMatch:
      return Assertion(opBehindNoMatch);
    case tkNoBackTrack:
      return Assertion(opNoBackTrack);
    case tkBranchReset:
      return BranchReset();
    case tkReference:
    case tkReferenceRelative:
    case tkNamedReference:
      return Reference();
    case tkGoSub:
    case tkGoSubRelative:
    case tkGoSubName:
      return Call();
    case tkIfMatch:
    case tkIfMatchRef:
    case tkInSubRef:
    case tkDefine:
      return Conditional();
    case tkFail:
      // "(*FAIL)" is built here, not by Verb, so no mark name is looked up and the node's Min is
      // not set.
      item = NewBin(opFail, nullptr, nullptr);
      break;
    case tkbcPrune:
      return Verb(opPrune);
    case tkbcSkip:
      return Verb(opSkip);
    case tkbcMark:
      return Verb(opMark);
    case tkbcThen:
      return Verb(opThen);
    case tkbcCommit:
      return Verb(opCommint);
    case tkbcAccept:
      return Verb(opAccept);
    case tkCallout:
      return Callout();
    case tkKeepPattern:
      // A look-around keeps the position, so a start set inside one could
      // lie after the match's end.
      if (FAssertionDepth > 0) Error(sNotRecognized);
      item = NewBin(opKeepPattern, nullptr, nullptr);
      break;
    case tkGlobalPos:
      item = NewCode<TREGlobalPosCode>();
      break;
    case tkEmpty:
      item = NewBin(opEmply, nullptr, nullptr);
      break;
    case tkDot:
      item = NewCode<TREAnyCharCode>(options);
      break;
    case tkLHead:
      item = NewCode<TRELineHeadCode>(options);
      break;
    case tkLTail:
      item = NewCode<TRELineTailCode>(options);
      break;
    case tkTHead:
      item = NewCode<TRETextHeadCode>();
      break;
    case tkTTail:
      item = NewCode<TRETextTailCode>();
      break;
    case tkTTailEnd:
      item = NewCode<TRETextEndCode>();
      break;
    case tkWordBoundary:
    case tkNEWordBoundary:
      item = NewCode<TREBoundaryCode>(FToken.Kind == tkNEWordBoundary, options);
      break;
    case tkLineBreak:
      item = NewCode<TRELineBreakCharCode>();
      break;
    case tkCombiningSequence:
      item = NewCode<TRECombiningSequence>();
      break;
    default:
      // On null the token is not taken, so Factor can see and report it.
      item = Shorthand(FToken);
      if (item == nullptr) return nullptr;
      break;
  }
  // Only the cases that break, each one token long, are consumed here; the returning cases take
  // their own tokens.
  NextToken();
  return item;
}

// Shared by Primary and CharClass, so "\d" gives the same item inside and outside brackets; each
// tkNE kind gives the negated form.
TREClassItemCode* TREParser::Shorthand(const TRELexToken& token) {
  const TREToken kind = token.Kind;
  const TREOptions options = token.Options;
  switch (kind) {
    case tkWordChar:
    case tkNEWordChar:
      return NewCode<TREWordCharCode>(kind == tkNEWordChar, options);
    case tkDigitChar:
    case tkNEDigitChar:
      return NewCode<TREDigitCharCode>(kind == tkNEDigitChar, options);
    case tkSpaceChar:
    case tkNESpaceChar:
      return NewCode<TRESpaceCharCode>(kind == tkNESpaceChar, options);
    case tkHorizontalSpaceChar:
    case tkNEHorizontalSpaceChar:
      return NewCode<TREHorizontalSpaceCharCode>(kind == tkNEHorizontalSpaceChar);
    case tkVerticalSpaceChar:
    case tkNEVerticalSpaceChar:
      return NewCode<TREVerticalSpaceCharCode>(kind == tkNEVerticalSpaceChar);
    case tkPosixBracket:
    case tkNEPosixBracket:
      return NewCode<TREPosixCharClassCode>(kind == tkNEPosixBracket, token.Posix);
    case tkProperty:
    case tkNEProperty:
      return NewCode<TREPropertyCode>(kind == tkNEProperty, token.Property);
    default:
      return nullptr;
  }
}

// Characters written one after another under the same options form one
// literal item, except that a character directly followed by a quantifier
// stays alone ("abc*" is "ab" then "c*").
TRECode* TREParser::LiteralRun() {
  // A run ends at a token that is not a character, at a change of options, or before a character
  // followed by a quantifier.
  const TREOptions options = FToken.Options;
  const char32_t first = FToken.Char;
  std::u16string text;
  REAppendCodePoint(text, first);
  int count = 1;
  for (;;) {
    NextToken();
    if (FToken.Kind != tkChar || FToken.Options != options) break;
    // One token past FToken is peeked and the lexer restored. For "xyz+": with y current, z is
    // peeked and y is added; with z current, "+" is peeked and the loop ends with z left current.
    const TRELex::TState saved = FLex.Save();
    const TREToken after = FLex.Next().Kind;
    FLex.Restore(saved);
    if (IsQuantifier(after)) break;
    REAppendCodePoint(text, FToken.Char);
    ++count;
  }
  // A run of one character, as in "a*", gives a char item rather than a literal.
  if (count == 1) return NewCode<TRECharCode>(first, options);
  return NewCode<TRELiteralCode>(text, options);
}

TRECode* TREParser::CharClass() {
  const TREOptions options = FToken.Options;
  // The class stays in a unique_ptr until accepted, so when Error raises on a bad member it is
  // freed instead of left in Codes.
  auto charClass =
      std::make_unique<TRECharClassCode>(FToken.Kind == tkNegativeCharClassFirst, options);
  NextToken();
  while (FToken.Kind != tkCharClassEnd) {
    if (FToken.Kind == tkChar) {
      charClass->Add(FToken.Char);
    } else if (FToken.Kind == tkRangeChar) {
      charClass->Add(FToken.Char, FToken.To);
    } else {
      const TREClassItemCode* item = Shorthand(FToken);
      if (item == nullptr) Error(sInvalidCharactorClass);
      charClass->Add(item);
    }
    NextToken();
  }
  // A class with no member at all is refused.
  if (charClass->IsEmpty()) Error(sInvalidCharactorClass);
  charClass->Finish();
  NextToken();
  // When the class holds one character c it becomes a plain char item under the same options, and
  // the unstored class object is freed on return.
  if (char32_t c = 0; charClass->IsSingleChar(c)) return NewCode<TRECharCode>(c, options);
  TRECode* result = charClass.get();
  FProgram.Codes.push_back(std::move(charClass));
  return result;
}
