// The facade's groups: each group's text and place as the last search left
// them, read from the object's program (names, pattern text) and search
// state (captures).

#include "regex/QuilRegExpW.h"
#include "regex/REGroupTable.h"
#include "regex/REProgram.h"
#include "regex/RESearchState.h"

// The slot in the owner's search state that holds this group's capture; every getter below reads
// it afresh, so a group reports the latest search without being rebuilt.
const TRECapture& TGroup::Capture() const {
  return FOwner.FState.Captures[FIndex];
}

int TGroup::GetIndex() const {
  const TRECapture& capture = Capture();
  // The offset from the text's first code unit, made 1-based: a capture starting at TextTop + 4
  // gives 5, and a group that did not take part gives 0.
  return capture.Success ? static_cast<int>(capture.StartP - FOwner.FState.TextTop) + 1 : 0;
}

int TGroup::GetLength() const {
  const TRECapture& capture = Capture();
  return capture.Success ? static_cast<int>(capture.EndP - capture.StartP) : 0;
}

std::u16string TGroup::GetStrings() const {
  const TRECapture& capture = Capture();
  if (!capture.Success) return {};
  // The text is copied out of the subject, so it stays valid after the next SetInputString.
  return std::u16string(capture.StartP, capture.EndP);
}

bool TGroup::GetSuccess() const {
  return Capture().Success;
}

std::u16string TGroup::GetSubExpression() const {
  const TREProgram* program = FOwner.FProgram.get();
  if (program == nullptr) return {};
  const TREGroupInfo& group = program->Groups[FIndex];
  std::u16string text = program->Expression.substr(
      group.SubExpressionStart, group.SubExpressionEnd - group.SubExpressionStart);
  while (!text.empty() && text.back() <= u' ') text.pop_back();
  return text;
}

const std::u16string& TGroup::GetName() const {
  // A static empty string, so the returned reference stays valid when there is no program.
  static const std::u16string kNone;
  const TREProgram* program = FOwner.FProgram.get();
  return program != nullptr ? program->Groups[FIndex].Name : kNone;
}

int TGroup::GetLink() const {
  const TREProgram* program = FOwner.FProgram.get();
  return program != nullptr ? program->Groups[FIndex].Link : -1;
}

// Holds references to the owner's program pointer and search state, so a later compile or
// SetProgram is seen here without rebinding.
TGroupCollection::TGroupCollection(const std::shared_ptr<const TREProgram>& program,
                                   const TRESearchState& state)
    : FProgram(program), FState(state) {}

TGroupCollection::~TGroupCollection() = default;

TGroup& TGroupCollection::GetItems(int index) {
  if (index < 0 || index >= Count()) RERaiseRuntime(sRangeOverGroupNumber, "", index);
  // Group objects are made on demand for every index up to the one asked: GetItems(3) on an empty
  // list makes groups 0 to 3. Earlier objects are kept, so a reference handed out before stays
  // valid; after a recompile with fewer groups the range check above keeps the extra ones out of
  // reach.
  while (static_cast<int>(FItems.size()) <= index)
    FItems.push_back(std::make_unique<TGroup>(*this, static_cast<int>(FItems.size())));
  return *FItems[index];
}

TGroup& TGroupCollection::GetNames(const std::u16string& name) {
  const int first = IndexOfName(name);
  if (first < 0) RERaiseRuntime(sMissingGroupName, REToUtf8(name));
  return GetItems(FollowLinks(first));
}

int TGroupCollection::Count() const {
  // Before the first compile only group 0, the whole match, exists.
  return FProgram != nullptr ? FProgram->Groups.Count() : 1;
}

int TGroupCollection::IndexOfName(const std::u16string& name) const {
  return FProgram != nullptr ? FProgram->Groups.IndexOfName(name) : -1;
}

int TGroupCollection::IndexOfMatchedName(const std::u16string& name) const {
  return FProgram != nullptr ? FProgram->Groups.IndexOfMatchedName(name, FState.Captures.data())
                             : -1;
}

std::vector<int> TGroupCollection::EnumIndexOfName(const std::u16string& name) const {
  return FProgram != nullptr ? FProgram->Groups.EnumIndexOfName(name) : std::vector<int>{};
}

bool TGroupCollection::IsDuplicateGroupName(const std::u16string& name) const {
  return FProgram != nullptr && FProgram->Groups.IsDuplicateGroupName(name);
}

int TGroupCollection::FollowLinks(int index) const {
  return FProgram != nullptr ? FProgram->Groups.FollowLinks(index, FState.Captures.data()) : index;
}
