#pragma once

// Inner node of the code tree: an operator with its operands.

#include <string>

#include "regex/RECode.h"

class TREBinCode final : public TRECode {
 public:
  TREBinCode(TREOperator op, TRECode* left, TRECode* right)
      : TRECode(), Operator(op), Left(left), Right(right) {}

  TREOperator Operator;
  TRECode* Left;
  TRECode* Right;
  int GroupIndex = 0;
  int Min = 0;  // verbs: the index of their name in the program's mark names, or -1
  int Max = 0;
  TRELoopKind LoopKind = lkGreedy;
  std::u16string GroupName;
};
