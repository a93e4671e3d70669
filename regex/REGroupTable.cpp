// The group table of a compiled pattern: groups in number order and the
// hash table of their names.

#include "regex/REGroupTable.h"

#include <cstdint>

// Example: u"ab" gives 0x61, then (0x61 rotated left by 2) xor 0x62 = 0x1E6 = 486, and 486 modulo
// 17 is bucket 10.
unsigned REHashName(const std::u16string& name) {
  std::uint32_t h = 0;
  for (char16_t c : name) h = ((h << 2) | (h >> 30)) ^ c;
  return h % kREHashBuckets;
}

TREGroupTable::TREGroupTable() {
  // Group 0 has an empty name, so it never enters the name table.
  Add(u"", 0);
}

int TREGroupTable::Add(const std::u16string& name, int subExpressionStart) {
  const int index = Count();
  // The end starts equal to the start, which is an empty source text, and Link starts at -1,
  // meaning no next group.
  FItems.push_back({name, subExpressionStart, subExpressionStart, -1});
  if (!name.empty()) AddToNameTable(name, index);
  return index;
}

void TREGroupTable::AddName(const std::u16string& name, int index) {
  // A name already present keeps its first group, so IndexOfName stays on that group.
  if (name.empty() || IndexOfName(name) >= 0) return;
  AddToNameTable(name, index);
}

void TREGroupTable::AddToNameTable(const std::u16string& name, int index) {
  auto item = std::make_unique<TREHashItem>();
  item->Name = name;
  item->GroupIndex = index;
  TREHashItem** link = &FBuckets[REHashName(name)];
  while (*link != nullptr) link = &(*link)->Next;
  *link = item.get();
  FHashItems.push_back(std::move(item));
}

int TREGroupTable::IndexOfName(const std::u16string& name) const {
  for (const TREHashItem* item = FBuckets[REHashName(name)]; item != nullptr; item = item->Next) {
    if (item->Name == name) return item->GroupIndex;
  }
  return -1;
}

std::vector<int> TREGroupTable::EnumIndexOfName(const std::u16string& name) const {
  std::vector<int> indexes;
  for (const TREHashItem* item = FBuckets[REHashName(name)]; item != nullptr; item = item->Next) {
    if (item->Name == name) indexes.push_back(item->GroupIndex);
  }
  return indexes;
}

bool TREGroupTable::IsDuplicateGroupName(const std::u16string& name) const {
  return EnumIndexOfName(name).size() > 1;
}

int TREGroupTable::IndexOfMatchedName(const std::u16string& name,
                                      const TRECapture* captures) const {
  for (const TREHashItem* item = FBuckets[REHashName(name)]; item != nullptr; item = item->Next) {
    if (item->Name == name && captures[item->GroupIndex].Success) return item->GroupIndex;
  }
  return -1;
}

// The result is the first group on the link chain that took part, or the last one on the chain
// when none did.
int TREGroupTable::FollowLinks(int index, const TRECapture* captures) const {
  // Links only lead to later groups, so the walk ends.
  while (!captures[index].Success && FItems[index].Link >= 0) index = FItems[index].Link;
  return index;
}
