#pragma once

// The groups of a compiled pattern: each group's name, where its pattern
// text lies and the group a lookup by name moves on to, and the table of
// names. The parser and the graph builder write it; searches only read it,
// with their own captures beside it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "regex/REGroupData.h"

struct TREGroupInfo {
  std::u16string Name;
  int SubExpressionStart = 0;  // pattern index after the "("
  int SubExpressionEnd = 0;    // pattern index of the ")"
  // Another group of the same name that a lookup by name moves on to when
  // this one has not taken part (the next alternative), or -1.
  int Link = -1;
};

class TREGroupTable {
 public:
  // Starts with group 0, the whole match.
  TREGroupTable();

  int Count() const { return static_cast<int>(FItems.size()); }
  const TREGroupInfo& operator[](int index) const { return FItems[index]; }
  TREGroupInfo& operator[](int index) { return FItems[index]; }

  // Adds a group (its number is the count before the call); a non-empty name
  // is entered in the name table.
  int Add(const std::u16string& name, int subExpressionStart);
  // Enters name for an existing group unless the name is registered already
  // (a group number shared by the alternatives of a branch reset).
  void AddName(const std::u16string& name, int index);
  // The first group registered under name, or -1.
  int IndexOfName(const std::u16string& name) const;
  // Every group registered under name, in registration order.
  std::vector<int> EnumIndexOfName(const std::u16string& name) const;
  bool IsDuplicateGroupName(const std::u16string& name) const;

  // With the captures of a search (one per group):
  // the first group of that name whose capture took part, or -1;
  int IndexOfMatchedName(const std::u16string& name, const TRECapture* captures) const;
  // from group index, the links followed while the group has not taken part.
  int FollowLinks(int index, const TRECapture* captures) const;

 private:
  void AddToNameTable(const std::u16string& name, int index);

  std::vector<TREGroupInfo> FItems;
  std::array<TREHashItem*, kREHashBuckets> FBuckets{};
  std::vector<std::unique_ptr<TREHashItem>> FHashItems;
};
