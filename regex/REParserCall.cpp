// The parser's subroutine calls and conditionals: "(?R)", "(?n)", relative
// and named calls, and "(?(condition)yes|no)" with every kind of condition,
// DEFINE included. Takes tokens from the lexer, gives code-tree nodes;
// calls of groups or names defined later are checked once the whole
// pattern is read.

#include <algorithm>

#include "regex/REBinCode.h"
#include "regex/RECondition.h"
#include "regex/REErrors.h"
#include "regex/REParser.h"

// A relative call counts from the groups opened so far: "-n" is the n-th
// group back from the last one opened, "+n" the n-th one opened after this
// point.
TRECode* TREParser::Call() {
  const TRELexToken token = FToken;
  const int errorPos = FLex.Save().P - 1;
  TREBinCode* node = NewBin(opGoSub, nullptr, nullptr);
  // Min of a call keeps where it was written, for errors found later.
  node->Min = errorPos;
  if (token.Kind == tkGoSubName) {
    node->GroupIndex = FProgram.Groups.IndexOfName(token.Name);
    FCalls.push_back({node, token.Name, errorPos});
  } else {
    int number = token.Number;
    if (token.Kind == tkGoSubRelative) {
      const int count = FLex.GroupCount();
      const int target = number < 0 ? count + number + 1 : count + number;
      if (number == 0 || target < 1) RERaiseRuntime(sRangeOverGroupNumber, "", number);
      number = target;
    }
    node->GroupIndex = number;
    FCalls.push_back({node, u"", errorPos});
  }
  NextToken();
  return node;
}

void TREParser::CheckCalls() {
  TREGroupTable& groups = FProgram.Groups;
  for (const TPendingCall& call : FCalls) {
    if (call.Name.empty()) {
      if (call.Node->GroupIndex >= groups.Count())
        RERaiseAt(FProgram.Expression, sInvalidGroupNumber, u"", call.Node->GroupIndex,
                  call.PatternPos);
      continue;
    }
    const std::vector<int> indexes = groups.EnumIndexOfName(call.Name);
    if (indexes.empty())
      RERaiseAt(FProgram.Expression, sInvalidGroupName, call.Name, 0, call.PatternPos);
    // A call must know which body to run; a name shared by several groups
    // does not say.
    if (indexes.size() > 1)
      RERaiseAt(FProgram.Expression, sCannotCallMultipleDefineGroupName, call.Name, 0,
                call.PatternPos);
    call.Node->GroupIndex = indexes.front();
  }
}

// Such a branch calls the group again at the same position, with nothing
// taken in between, whenever the branches before it fail.
void TREParser::CheckRecursion(const TRECode* body, int group, const std::u16string& name) {
  std::vector<const TRECode*> pending{body};
  while (!pending.empty()) {
    const auto* bin = dynamic_cast<const TREBinCode*>(pending.back());
    pending.pop_back();
    if (bin == nullptr) continue;
    if (bin->Operator == opUnion) {
      pending.push_back(bin->Left);
      pending.push_back(bin->Right);
    } else if (bin->Operator == opGoSub) {
      const bool byName = std::any_of(FCalls.begin(), FCalls.end(), [&](const TPendingCall& c) {
        return c.Node == bin && !c.Name.empty() && c.Name == name;
      });
      if (bin->GroupIndex == group || byName) Error(sNeverEndingRecursion);
    }
  }
}

TRECode* TREParser::Conditional() {
  const TREToken kind = FToken.Kind;
  if (++FNesting > kMaxNesting) Error(sNotRecognized);
  ++FGroupDepth;
  FLex.PushOptions();
  TRECode* condition = Condition();
  TRECode* yes = Term();
  TRECode* result = nullptr;
  if (kind == tkDefine) {
    // A DEFINE body is only ever called, never matched in place, so a
    // second branch would have no meaning.
    if (FToken.Kind != tkRPar) Error(sContainsTooManyBranches);
    result = NewBin(opDefine, NewBin(opIfThen, yes, nullptr), nullptr);
  } else {
    TRECode* no = nullptr;
    if (FToken.Kind == tkUnion) {
      NextToken();
      no = Term();
    }
    if (FToken.Kind != tkRPar)
      Error(kind == tkIfMatch ? sContainsTooManyBranches : sUnmatchedSmallPar);
    result = NewBin(opIfMatch, condition, NewBin(opIfThen, yes, no));
  }
  FLex.PopOptions();
  --FGroupDepth;
  --FNesting;
  NextToken();
  return result;
}

TRECode* TREParser::Condition() {
  const TRELexToken token = FToken;
  NextToken();
  switch (token.Kind) {
    case tkIfMatchRef:
      if (!token.Name.empty()) return NewCode<TREIfThenNamedReferenceCode>(token.Name);
      return NewCode<TREIfThenReferenceCode>(token.Number);
    case tkInSubRef:
      if (!token.Name.empty()) return NewCode<TREInSubNameReferenceCode>(token.Name);
      return NewCode<TREInSubReferenceCode>(token.Number);
    case tkDefine:
      return nullptr;
    default:
      break;
  }
  // The condition's own token follows: only an assertion can decide
  // between the branches without taking text.
  switch (FToken.Kind) {
    case tkAheadMatch:
    case tkAheadNoMatch:
    case tkBehindMatch:
    case tkBehindNoMatch:
    case tkFail:
    case tkCallout:
      return Primary();
    default:
      Error(sInvalideCondition);
  }
}
