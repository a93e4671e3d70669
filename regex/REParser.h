#pragma once

// The parser: recursive descent over the lexer's tokens with one token of
// look-ahead, building the code tree. Leaf items go to the program's code
// list, inner nodes to its bin-code list, groups to its group table and
// verb names to its mark names.

#include <memory>
#include <string_view>
#include <vector>

#include "regex/RELex.h"
#include "regex/REProgram.h"

class TRECode;
class TREBinCode;
class TREClassItemCode;
class TREReferenceCode;

class TREParser {
 public:
  // Groups may nest this deep; a deeper pattern is rejected as not
  // recognised, which keeps the parser's recursion bounded.
  static constexpr int kMaxNesting = 1000;

  explicit TREParser(TREProgram& program);
  // The root of the code tree; raises EQuilRegExpCompile on a syntax error.
  TRECode* Parse();

 private:
  TRECode* RegExpr();
  TRECode* Term();
  TRECode* Factor();
  TRECode* Primary();
  TRECode* Quantify(TRECode* item);
  TRECode* LiteralRun();
  TRECode* CharClass();
  // A capturing group (number > 0, named or not) or a non-capturing one
  // (number 0) with the options given.
  TRECode* Group(int number, const std::u16string& name, TREOptions options);
  // Look-around and atomic groups: the body under op.
  TRECode* Assertion(TREOperator op);
  TRECode* BranchReset();
  // "(?letters)": the rest of the enclosing group under the new options.
  TRECode* InlineOptions();
  TRECode* Reference();
  // A backtracking-control verb: op with its name's index in the program's
  // mark names (-1 without a name).
  TRECode* Verb(TREOperator op);
  TRECode* Callout();
  // Under automatic callouts, item behind a callout of number 255 that
  // describes it (first: its first token, firstEnd: where that token ends);
  // otherwise item itself.
  TRECode* WithAutoCallout(const TRELexToken& first, int firstEnd, bool quantified, TRECode* item);
  // Back-references to groups or names not known where they were written
  // are checked once the whole pattern is read.
  void CheckReferences();
  // Subroutine calls and conditionals (REParserCall.cpp).
  TRECode* Call();
  TRECode* Conditional();
  // The item a condition tests: a group or call test, or a look-around or
  // callout.
  TRECode* Condition();
  // Calls of groups or names not known where they were written are checked
  // once the whole pattern is read.
  void CheckCalls();
  // Raises sNeverEndingRecursion when a branch of group's body is nothing
  // but a call of the group itself.
  void CheckRecursion(const TRECode* body, int group, const std::u16string& name);
  // The parenthesised body at the current token; requires the ")".
  TRECode* Parenthesised(TREOptions options);
  // The set item of a shorthand, POSIX or property token, or null.
  TREClassItemCode* Shorthand(const TRELexToken& token);

  void NextToken() { FToken = FLex.Next(); }
  [[noreturn]] void Error(const TREMessage& message) const { FLex.Error(message, FToken.Start); }
  template <class T, class... Args>
  T* NewCode(Args&&... args);
  TREBinCode* NewBin(TREOperator op, TRECode* left, TRECode* right);

  TREProgram& FProgram;
  TRELex FLex;
  TRELexToken FToken;
  int FNesting = 0;
  int FCaptureDepth = 0;
  int FGroupDepth = 0;      // parentheses open around the current token
  int FAssertionDepth = 0;  // look-arounds open around the current token
  std::vector<TREReferenceCode*> FReferences;
  struct TPendingCall {
    TREBinCode* Node;
    std::u16string Name;  // empty: a call by number
    int PatternPos;
  };
  std::vector<TPendingCall> FCalls;
};

template <class T, class... Args>
T* TREParser::NewCode(Args&&... args) {
  auto code = std::make_unique<T>(std::forward<Args>(args)...);
  T* result = code.get();
  FProgram.Codes.push_back(std::move(code));
  return result;
}
