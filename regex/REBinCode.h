#pragma once

// Inner node of the code tree: an operator with its operands.

#include <algorithm>
#include <string>
#include <vector>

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

// The operands of a chain of one operator (a long sequence or alternation
// is a deep chain of left operands), first operand first.
inline std::vector<const TRECode*> REOperands(const TREBinCode* bin) {
  std::vector<const TRECode*> items;
  const TRECode* rest = bin;
  while (const auto* link = dynamic_cast<const TREBinCode*>(rest)) {
    if (link->Operator != bin->Operator) break;
    items.push_back(link->Right);
    rest = link->Left;
  }
  items.push_back(rest);
  std::reverse(items.begin(), items.end());
  return items;
}
