#pragma once

// The parser: recursive descent over the lexer's tokens with one token of
// look-ahead, building the code tree. Leaf items go to the owner's code
// list, inner nodes to its bin-code list.

#include <string_view>

#include "regex/RELex.h"

class TQuilRegExp;
class TRECode;
class TREBinCode;
class TREClassItemCode;

class TREParser {
 public:
  // Groups may nest this deep; a deeper pattern is rejected as not
  // recognised, which keeps the parser's recursion bounded.
  static constexpr int kMaxNesting = 1000;

  explicit TREParser(TQuilRegExp& owner);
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
  TRECode* Group(bool capturing);
  // The set item of a shorthand, POSIX or property token, or null.
  TREClassItemCode* Shorthand(const TRELexToken& token);

  void NextToken() { FToken = FLex.Next(); }
  [[noreturn]] void Error(std::string_view message) const { FLex.Error(message, FToken.Start); }
  template <class T, class... Args>
  T* NewCode(Args&&... args);
  TREBinCode* NewBin(TREOperator op, TRECode* left, TRECode* right);

  TQuilRegExp& FOwner;
  TRELex FLex;
  TRELexToken FToken;
  int FNesting = 0;
  int FCaptureDepth = 0;
};
