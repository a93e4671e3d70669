#pragma once

// The records behind a group: a search's capture of it, and the entries of
// the group-name table.

#include <string>

// One capture of a group. StartPBuf is where the group was last entered;
// StartP and EndP bound the last completed capture.
struct TRECapture {
  const char16_t* StartP = nullptr;
  const char16_t* StartPBuf = nullptr;
  const char16_t* EndP = nullptr;
  bool Success = false;
};

// An entry of the group-name table: a name, its group and the next entry of
// the same bucket.
struct TREHashItem {
  std::u16string Name;
  int GroupIndex = 0;
  TREHashItem* Next = nullptr;
};

inline constexpr unsigned kREHashBuckets = 17;

// The bucket of a name: h starts at 0 and, for each code unit c, becomes
// (h rotated left by 2 bits) xor c; the bucket is h modulo 17.
unsigned REHashName(const std::u16string& name);
