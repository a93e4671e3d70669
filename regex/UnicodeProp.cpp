// Unicode property look-ups over the generated tables: a code point's record
// through the two table stages, the block by binary search over the block
// ranges, and the property names in a list sorted once for look-up without
// regard to letter case.

#include "regex/UnicodeProp.h"

#include <algorithm>
#include <array>
#include <string>

using namespace unicode_tables;

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

// The record number of a code point. Above U+10FFFF it is that of U+10FFFF,
// a noncharacter: category Cn, script unKnown, no case form.
uint16_t RecordNumber(char32_t codePoint) {
  codePoint = std::min(codePoint, kLastCodePoint);
  return kPages[kStage1[codePoint >> kPageBits]][codePoint & (kPageSize - 1)];
}

const TUnicodeCharRecord& Record(char32_t codePoint) {
  return kRecords[RecordNumber(codePoint)];
}

constexpr char ToLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares two ASCII names without regard to letter case.
int CompareNames(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char x = ToLowerAscii(a[i]);
    const char y = ToLowerAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Every property, ordered by name without regard to letter case.
using TSortedProperties = std::array<TUnicodeProperty, upPropertyCount>;

const TSortedProperties& SortedProperties() {
  static const TSortedProperties sorted = [] {
    TSortedProperties result{};
    for (int i = 0; i < upPropertyCount; ++i) result[i] = static_cast<TUnicodeProperty>(i);
    std::sort(result.begin(), result.end(), [](TUnicodeProperty a, TUnicodeProperty b) {
      return CompareNames(kPropertyNames[a], kPropertyNames[b]) < 0;
    });
    return result;
  }();
  return sorted;
}

}  // namespace

int GetCharType(char32_t codePoint, TUnicodeCharRecord& record) {
  const int number = RecordNumber(codePoint);
  record = kRecords[number];
  return number;
}

TUnicodeProperty GetUnicodeCategory(char32_t codePoint) {
  return static_cast<TUnicodeProperty>(upCategoryFirst + (Record(codePoint).CategoryScript >> 8));
}

TUnicodeProperty GetUnicodeGeneralCategory(char32_t codePoint) {
  return kGeneralCategories[Record(codePoint).CategoryScript >> 8];
}

TUnicodeProperty GetUnicodeScript(char32_t codePoint) {
  return static_cast<TUnicodeProperty>(upScriptFirst + (Record(codePoint).CategoryScript & 0xFF));
}

char32_t GetUnicodeUpperCase(char32_t codePoint) {
  const TUnicodeCharRecord& record = Record(codePoint);
  if ((record.CategoryScript >> 8) != upLl - upCategoryFirst) return codePoint;
  return static_cast<char32_t>(static_cast<int32_t>(codePoint) - record.CaseDelta);
}

char32_t GetUnicodeLowerCase(char32_t codePoint) {
  const TUnicodeCharRecord& record = Record(codePoint);
  if ((record.CategoryScript >> 8) != upLu - upCategoryFirst) return codePoint;
  return static_cast<char32_t>(static_cast<int32_t>(codePoint) - record.CaseDelta);
}

TUnicodeProperty GetUnicodeBlock(char32_t codePoint) {
  // The first block whose last code point is not below the code point.
  const auto* end = kBlockRanges + kBlockCount;
  const auto* block =
      std::lower_bound(kBlockRanges, end, codePoint,
                       [](const TUnicodeBlockRange& range, char32_t c) { return range.Last < c; });
  if (block == end || codePoint < block->First) return upunKnown;
  return static_cast<TUnicodeProperty>(upBlockFirst + (block - kBlockRanges));
}

bool IsUnicodeProperty(char32_t codePoint, TUnicodeProperty property) {
  if (property >= upBlockFirst) return GetUnicodeBlock(codePoint) == property;
  if (property >= upScriptFirst) return GetUnicodeScript(codePoint) == property;
  if (property < upCategoryFirst) return GetUnicodeGeneralCategory(codePoint) == property;
  const TUnicodeProperty category = GetUnicodeCategory(codePoint);
  if (property == upLC) return category == upLl || category == upLt || category == upLu;
  return category == property;
}

bool FindUnicodeProperty(std::u16string_view name, TUnicodeProperty& property) {
  std::string ascii;
  ascii.reserve(name.size());
  for (const char16_t c : name) {
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  const TSortedProperties& sorted = SortedProperties();
  const auto found = std::lower_bound(sorted.begin(), sorted.end(), ascii,
                                      [](TUnicodeProperty p, const std::string& key) {
                                        return CompareNames(kPropertyNames[p], key) < 0;
                                      });
  if (found == sorted.end() || CompareNames(kPropertyNames[*found], ascii) != 0) return false;
  property = *found;
  return true;
}

std::string_view GetUnicodePropertyName(TUnicodeProperty property) {
  return kPropertyNames[property];
}
