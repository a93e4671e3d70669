// The parser's parenthesised constructs and references: groups (numbered,
// named, with options), look-around and atomic groups, branch reset, inline
// options and back-references. Takes tokens from the lexer, gives code-tree
// nodes; back-references to groups defined later are checked once the
// whole pattern is read.

#include "regex/REBinCode.h"
#include "regex/REErrors.h"
#include "regex/REParser.h"
#include "regex/REReference.h"

namespace {

// Does the tree under node hold a repetition of any kind?
bool HasRepetition(const TRECode* node) {
  std::vector<const TRECode*> pending{node};
  while (!pending.empty()) {
    const auto* bin = dynamic_cast<const TREBinCode*>(pending.back());
    pending.pop_back();
    if (bin == nullptr) continue;
    switch (bin->Operator) {
      case opStar:
      case opPlus:
      case opBound:
      case opLoop:
        return true;
      default:
        break;
    }
    if (bin->Left != nullptr) pending.push_back(bin->Left);
    if (bin->Right != nullptr) pending.push_back(bin->Right);
  }
  return false;
}

}  // namespace

TRECode* TREParser::Parenthesised(TREOptions options) {
  if (++FNesting > kMaxNesting) Error(sNotRecognized);
  ++FGroupDepth;
  FLex.PushOptions();
  FLex.SetOptions(options);
  NextToken();
  TRECode* inner = RegExpr();
  if (FToken.Kind != tkRPar) Error(sUnmatchedSmallPar);
  FLex.PopOptions();
  --FGroupDepth;
  --FNesting;
  return inner;
}

TRECode* TREParser::Group(int number, const std::u16string& name, TREOptions options) {
  int index = 0;
  bool added = false;
  if (number > 0) {
    // In a branch reset the alternatives share numbers: a number met again
    // is the same group.
    if (number < FProgram.Groups.Count()) {
      index = number;
      FProgram.Groups.AddName(name, index);
    } else {
      index = FProgram.Groups.Add(name, FLex.Save().P);
      added = true;
    }
    ++FCaptureDepth;
  }
  TRECode* inner = Parenthesised(options);
  if (number > 0) CheckRecursion(inner, index, name);
  if (number > 0) {
    if (added) FProgram.Groups[index].SubExpressionEnd = FToken.Start;
    --FCaptureDepth;
  }
  NextToken();
  if (number == 0) return inner;
  TREBinCode* group = NewBin(opGroup, inner, nullptr);
  group->GroupIndex = index;
  return group;
}

TRECode* TREParser::Assertion(TREOperator op) {
  const int start = FToken.Start;
  const bool lookAround = op != opNoBackTrack;
  if (lookAround) ++FAssertionDepth;
  TRECode* body = Parenthesised(FToken.Options);
  if (lookAround) --FAssertionDepth;
  // Look-behind tries the body at a few fixed distances before the
  // position, so the body must have a fixed length in each alternative.
  if ((op == opBehindMatch || op == opBehindNoMatch) && HasRepetition(body))
    RERaiseCompileError(FProgram.Expression, sBehindMatchNotVariableLength, start, FToken.Start);
  NextToken();
  return NewBin(op, body, nullptr);
}

// Every alternative numbers its groups from the same count; after the
// group, numbering goes on from the greatest count any alternative reached.
TRECode* TREParser::BranchReset() {
  if (++FNesting > kMaxNesting) Error(sNotRecognized);
  ++FGroupDepth;
  FLex.PushOptions();
  const int base = FLex.GroupCount();
  NextToken();
  TRECode* result = Term();
  int most = FLex.GroupCount();
  while (FToken.Kind == tkUnion) {
    FLex.SetGroupCount(base);
    NextToken();
    result = NewBin(opUnion, result, Term());
    most = std::max(most, FLex.GroupCount());
  }
  if (FToken.Kind != tkRPar) Error(sUnmatchedSmallPar);
  FLex.PopOptions();
  FLex.SetGroupCount(most);
  --FGroupDepth;
  --FNesting;
  NextToken();
  return result;
}

// The new options hold for the rest of the enclosing group, its later
// alternatives included; outside every group they become the object's own.
TRECode* TREParser::InlineOptions() {
  const TREOptions options = FToken.NewOptions;
  if (FGroupDepth == 0) FProgram.Options = options;
  if (++FNesting > kMaxNesting) Error(sNotRecognized);
  FLex.SetOptions(options);
  NextToken();
  TRECode* rest = RegExpr();
  --FNesting;
  return rest;
}

TRECode* TREParser::Reference() {
  const TRELexToken token = FToken;
  const int errorPos = FLex.Save().P - 1;
  TREReferenceCode* code = nullptr;
  if (token.Kind == tkNamedReference) {
    code = NewCode<TRENamedReferenceCode>(token.Name, token.Options, errorPos);
  } else {
    int number = token.Number;
    if (token.Kind == tkReferenceRelative) {
      if (number < 1 || number > FLex.GroupCount())
        RERaiseAt(FProgram.Expression, sInvalidGroupNumber, u"", -number, errorPos);
      number = FLex.GroupCount() - number + 1;
    } else if (number < 1) {
      RERaiseAt(FProgram.Expression, sInvalidGroupNumber, u"", number, errorPos);
    }
    code = NewCode<TREReferenceCode>(number, token.Options, errorPos);
  }
  FReferences.push_back(code);
  NextToken();
  return code;
}

void TREParser::CheckReferences() {
  const int groups = FProgram.Groups.Count();
  for (TREReferenceCode* reference : FReferences) {
    if (const auto* named = dynamic_cast<TRENamedReferenceCode*>(reference)) {
      const int index = FProgram.Groups.IndexOfName(named->Name());
      if (index < 0)
        RERaiseAt(FProgram.Expression, sInvalidGroupName, named->Name(), 0, named->PatternPos());
      reference->SetGroup(index);
    } else if (reference->Group() >= groups) {
      RERaiseAt(FProgram.Expression, sInvalidGroupNumber, u"", reference->Group(),
                reference->PatternPos());
    }
  }
}
