/*
 * Presents the groups of a TQuilRegExp owner as objects. Each TGroup reads its current capture for
 * a 1-based position in the owner's text, a length, the captured text and whether it took part,
 * and it cuts its own source text from the owner's pattern. TGroupCollection owns the groups by
 * number, starting with group 0, and keeps a bucketed name table whose chains hold registration
 * order. A lookup by name takes the first group registered under that name and follows links while
 * the group has not taken part. A bad number or an unknown name raises EQuilRegExpRuntime.
 */
#include "regex/QuilRegExpConst.h"
#include "regex/QuilRegExpW.h"

unsigned REHashName(const std::u16string& name) {
  std::uint32_t h = 0;
  for (char16_t c : name) h = ((h << 2) | (h >> 30)) ^ c;
  return h % kREHashBuckets;
}

TGroup::TGroup(TQuilRegExp* owner, std::u16string name, int subExpressionStart)
    : FOwner(owner),
      FName(std::move(name)),
      FSubExpressionStart(subExpressionStart),
      FSubExpressionEnd(subExpressionStart) {}

int TGroup::GetIndex() const {
  const TRECapture& capture = FCaptures.Current();
  // Positions are 1-based and 0 means no capture: a capture starting 3 code units after FTextTopP
  // gives 4.
  return capture.Success ? static_cast<int>(capture.StartP - FOwner->FTextTopP) + 1 : 0;
}

int TGroup::GetLength() const {
  const TRECapture& capture = FCaptures.Current();
  return capture.Success ? static_cast<int>(capture.EndP - capture.StartP) : 0;
}

std::u16string TGroup::GetStrings() const {
  const TRECapture& capture = FCaptures.Current();
  if (!capture.Success) return {};
  return std::u16string(capture.StartP, capture.EndP);
}

bool TGroup::GetSuccess() const {
  return FCaptures.Current().Success;
}

std::u16string TGroup::GetSubExpression() const {
  std::u16string text =
      FOwner->FExpression.substr(FSubExpressionStart, FSubExpressionEnd - FSubExpressionStart);
  while (!text.empty() && text.back() <= u' ') text.pop_back();
  return text;
}

TGroupCollection::TGroupCollection(TQuilRegExp* owner) : FOwner(owner) {
  Add(u"", 0);
}

TGroupCollection::~TGroupCollection() = default;

TGroup& TGroupCollection::GetItems(int index) {
  if (index < 0 || index >= Count()) {
    // The number fills "%d"; the message has no "%s", so the empty text adds nothing.
    throw EQuilRegExpRuntime(REFormatMessage(sRangeOverGroupNumber, "", index));
  }
  return *FItems[index];
}

TGroup& TGroupCollection::GetNames(const std::u16string& name) {
  const int first = IndexOfName(name);
  if (first < 0) throw EQuilRegExpRuntime(REFormatMessage(sMissingGroupName, REToUtf8(name)));
  // If no group on the chain took part, the last one on it is returned, and its getters give 0 and
  // an empty text.
  return *FItems[FollowLinks(first)];
}

int TGroupCollection::FollowLinks(int index) const {
  // Links only lead to later groups, so the walk ends.
  while (!FItems[index]->GetSuccess() && FItems[index]->GetLink() >= 0)
    index = FItems[index]->GetLink();
  return index;
}

int TGroupCollection::Count() const {
  return static_cast<int>(FItems.size());
}

int TGroupCollection::Add(const std::u16string& name, int subExpressionStart) {
  const int index = Count();
  FItems.push_back(std::make_unique<TGroup>(FOwner, name, subExpressionStart));
  if (!name.empty()) AddToNameTable(name, index);
  return index;
}

void TGroupCollection::AddName(const std::u16string& name, int index) {
  if (name.empty() || IndexOfName(name) >= 0) return;
  AddToNameTable(name, index);
}

void TGroupCollection::AddToNameTable(const std::u16string& name, int index) {
  auto item = std::make_unique<TREHashItem>();
  item->Name = name;
  item->GroupIndex = index;
  TREHashItem** link = &FBuckets[REHashName(name)];
  while (*link != nullptr) link = &(*link)->Next;
  *link = item.get();
  FHashItems.push_back(std::move(item));
}

void TGroupCollection::CutToWholeMatch() {
  // Group 0 stays as the same object. The buckets are emptied along with the freed entries, so no
  // chain points at freed memory, and every later name lookup gives -1.
  FItems.resize(1);
  FItems.front()->Captures().Reset();
  FBuckets.fill(nullptr);
  FHashItems.clear();
}

int TGroupCollection::IndexOfName(const std::u16string& name) const {
  for (const TREHashItem* item = FBuckets[REHashName(name)]; item != nullptr; item = item->Next) {
    if (item->Name == name) return item->GroupIndex;
  }
  return -1;
}

int TGroupCollection::IndexOfMatchedName(const std::u16string& name) const {
  for (const TREHashItem* item = FBuckets[REHashName(name)]; item != nullptr; item = item->Next) {
    // Success is read from each group's own current capture; no captures array is passed in.
    if (item->Name == name && FItems[item->GroupIndex]->GetSuccess()) return item->GroupIndex;
  }
  return -1;
}

std::vector<int> TGroupCollection::EnumIndexOfName(const std::u16string& name) const {
  std::vector<int> indexes;
  for (const TREHashItem* item = FBuckets[REHashName(name)]; item != nullptr; item = item->Next) {
    if (item->Name == name) indexes.push_back(item->GroupIndex);
  }
  return indexes;
}

bool TGroupCollection::IsDuplicateGroupName(const std::u16string& name) const {
  return EnumIndexOfName(name).size() > 1;
}

void TGroupCollection::ResetCaptures() {
  for (auto& group : FItems) group->Captures().Reset();
}
