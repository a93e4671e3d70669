// Back-references at match time: takes the search state and a position,
// finds the capture the reference reads (for a name, following the links
// between groups of that name), and compares its text at the position,
// folded under the reference's options.

#include "regex/REReference.h"

#include <algorithm>

#include "regex/RECharUtil.h"
#include "regex/REGroupTable.h"

TREReferenceCode::TREReferenceCode(int group, TREOptions options, int patternPos)
    : TRECode(),
      FGroup(group),
      FCompareOptions(REGetCompareOptions(options)),
      FPatternPos(patternPos) {}

bool TREReferenceCode::IsEqual(const TRESearchState& s, const char16_t* p, int& length) const {
  const TRECapture& capture = s.Captures[CapturingGroup(s)];
  if (!capture.Success) return false;
  const char16_t* const end = s.SearchEnd;
  const auto size = capture.EndP - capture.StartP;
  if (FCompareOptions == 0) {
    if (p > end || end - p < size || !std::equal(capture.StartP, capture.EndP, p)) return false;
    length = static_cast<int>(size);
    return true;
  }
  const std::u16string folded =
      REFoldText(std::u16string(capture.StartP, capture.EndP), FCompareOptions);
  return REMatchText(p, end, folded, FCompareOptions, length);
}

TRENamedReferenceCode::TRENamedReferenceCode(std::u16string name, TREOptions options,
                                             int patternPos)
    : TREReferenceCode(-1, options, patternPos), FName(std::move(name)) {}

int TRENamedReferenceCode::CapturingGroup(const TRESearchState& s) const {
  return s.Groups->FollowLinks(Group(), s.Captures.data());
}
