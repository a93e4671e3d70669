#include "regex/QuilRegExpW.h"

#include "regex/QuilRegExpConst.h"
#include "regex/REBinCode.h"
#include "regex/REMatchEngine.h"
#include "regex/RENFA.h"
#include "regex/REParser.h"

namespace {

// The option behind each index of GetOptions and SetOptions; any other
// index acts as 6.
TREOption OptionOfIndex(int index) {
  static constexpr TREOption kOptions[] = {roIgnoreCase, roMultiLine,  roNamedGroupOnly,
                                           roSingleLine, roExtended,   roIgnoreWidth,
                                           roIgnoreKana, roAutoCallout};
  return index >= 0 && index < 8 ? kOptions[index] : roIgnoreKana;
}

}  // namespace

TQuilRegExp::TQuilRegExp() : FMatchEngine(std::make_unique<TREMatchEngine>(*this)), FGroups(this) {}

TQuilRegExp::~TQuilRegExp() = default;

void TQuilRegExp::SetExpression(const std::u16string& expression) {
  if (expression == FExpression) return;
  FExpression = expression;
  FCompiled = false;
}

bool TQuilRegExp::GetOptions(int index) const {
  return FOptions.Contains(OptionOfIndex(index));
}

void TQuilRegExp::SetOptions(int index, bool value) {
  SetOption(OptionOfIndex(index), value);
}

void TQuilRegExp::SetOption(TREOption option, bool value) {
  if (FOptions.Contains(option) == value) return;
  FOptions.Set(option, value);
  FCompiled = false;
}

void TQuilRegExp::SetOptionSet(TREOptions options) {
  if (options == FOptions) return;
  FOptions = options;
  FCompiled = false;
}

bool TQuilRegExp::GetDefineCharClassLegacy() const {
  return FOptions.Contains(roDefinedCharClassLegacy);
}

void TQuilRegExp::SetDefineCharClassLegacy(bool value) {
  SetOption(roDefinedCharClassLegacy, value);
}

bool TQuilRegExp::GetIgnoreZenHan() const {
  return FOptions.Contains(roIgnoreWidth) && FOptions.Contains(roIgnoreKana);
}

void TQuilRegExp::SetIgnoreZenHan(bool value) {
  SetOption(roIgnoreWidth, value);
  SetOption(roIgnoreKana, value);
}

void TQuilRegExp::Compile() {
  if (FCompiled) return;
  FSuccess = false;
  FCode = nullptr;
  FStateList.reset();
  FLoopState.reset();
  FCodeList.clear();
  FBinCodeList.clear();
  FGroups.CutToWholeMatch();
  FMarkNames.clear();
  FMarkIndex = -1;
  FErrorIndex = -1;
  try {
    FCode = TREParser(*this).Parse();
    TRENFA(*this).Build(FCode);
  } catch (...) {
    // Leave nothing half-built behind: the object takes a new pattern and
    // compiles again.
    FCode = nullptr;
    FStateList.reset();
    FCodeList.clear();
    FBinCodeList.clear();
    FGroups.CutToWholeMatch();
    throw;
  }
  FBinCodeList.clear();
  FCode = nullptr;  // the tree's inner nodes are gone; the state graph holds the items
  FMatchEngine->Prepare();
  FCompiled = true;
}

void TQuilRegExp::SetInputString(const std::u16string& input) {
  FInputString = input;
  FTextTopP = FInputString.data();
  FTextEndP = FTextTopP + FInputString.size();
  FSearchTopP = FTextTopP;
  FSearchEndP = FTextEndP;
  FMatchStartP = nullptr;
  FMatchEndP = nullptr;
  FSuccess = false;
  FInputSet = true;
  FNewInput = true;
  FGroups.ResetCaptures();
}

bool TQuilRegExp::SearchAt(const char16_t* p) {
  try {
    FSuccess = FMatchEngine->Match(p);
  } catch (const EQuilRegExpRuntime&) {
    // A search abandoned half-way leaves the state of one that failed, so
    // that ExecNext does not go on from an earlier match.
    ClearMatch();
    throw;
  }
  if (FSuccess) {
    const TRECapture& whole = FGroups.GetItems(0).Captures().Current();
    FMatchStartP = whole.StartP;
    FMatchEndP = whole.EndP;
    if (FOnMatch) FOnMatch(*this);
  } else {
    ClearMatch();
  }
  return FSuccess;
}

void TQuilRegExp::ClearMatch() {
  FSuccess = false;
  FGroups.GetItems(0).Captures().Reset();
  FMatchStartP = FSearchTopP;
  FMatchEndP = FSearchTopP;
}

bool TQuilRegExp::Exec(const std::u16string& input) {
  FStartPos = 1;
  FSearchLength = 0;
  Compile();
  SetInputString(input);
  const bool result = SearchAt(FTextTopP);
  FNewInput = false;
  return result;
}

bool TQuilRegExp::ExecNext() {
  if (!FCompiled) throw EQuilRegExpRuntime(std::string(sExecFuncNotCall));
  if (!FSuccess) return false;
  const char16_t* p = FMatchEndP;
  if (FMatchStartP == FMatchEndP) ++p;
  FStartPos = static_cast<int>(p - FTextTopP) + 1;
  return SearchAt(p);
}

bool TQuilRegExp::ExecPos(int start, int length) {
  FStartPos = start;
  FSearchLength = length;
  if (!FInputSet) return false;
  // A start outside the text finds nothing, and leaves no earlier match
  // behind for the groups or ExecNext to report.
  if (start < 1) {
    ClearMatch();
    return false;
  }
  Compile();
  const std::size_t textLength = FInputString.size();
  if (static_cast<std::size_t>(start - 1) > textLength) {
    ClearMatch();
    return false;
  }
  FNewInput = false;
  const char16_t* p = FTextTopP + (start - 1);
  if (length < 1) {
    FSearchTopP = FTextTopP;
    FSearchEndP = FTextEndP;
  } else {
    FSearchTopP = p;
    FSearchEndP = static_cast<std::size_t>(length) < static_cast<std::size_t>(FTextEndP - p)
                      ? p + length
                      : FTextEndP;
    FSearchLength = static_cast<int>(FSearchEndP - FSearchTopP);
  }
  return SearchAt(p);
}

std::u16string TQuilRegExp::GetRegMark() const {
  return FMarkIndex >= 0 ? FMarkNames[FMarkIndex] : std::u16string();
}

std::u16string TQuilRegExp::GetRegError() const {
  return FErrorIndex >= 0 ? FMarkNames[FErrorIndex] : std::u16string();
}

int TQuilRegExp::GetGroupCount() const {
  return FGroups.Count() - 1;
}

TGroupCollection& TQuilRegExp::Groups() {
  return FGroups;
}

std::u16string TQuilRegExp::GetGroupNameFromIndex(int index) {
  return FGroups.GetItems(index).GetName();
}

int TQuilRegExp::GetIndexFromGroupName(const std::u16string& name) const {
  const int matched = FGroups.IndexOfMatchedName(name);
  return matched >= 0 ? matched : FGroups.IndexOfName(name);
}

std::u16string TQuilRegExp::GetVersion() {
  return u"2.6.2";
}

bool TQuilRegExp::RegIsMatch(const std::u16string& pattern, const std::u16string& input,
                             TREOptions options) {
  TQuilRegExp regExp;
  options.Include(roNamedGroupOnly);
  regExp.SetOptionSet(options);
  regExp.SetExpression(pattern);
  return regExp.Exec(input);
}

bool TQuilRegExp::RegMatch(const std::u16string& pattern, const std::u16string& input,
                           std::vector<std::u16string>& strings, TREOptions options) {
  strings.clear();
  TQuilRegExp regExp;
  regExp.SetOptionSet(options);
  regExp.SetExpression(pattern);
  if (!regExp.Exec(input)) return false;
  for (int i = 0; i <= regExp.GetGroupCount(); ++i)
    strings.push_back(regExp.Groups().GetItems(i).GetStrings());
  return true;
}

bool RegIsMatch(const std::u16string& pattern, const std::u16string& input, TREOptions options) {
  return TQuilRegExp::RegIsMatch(pattern, input, options);
}

bool RegMatch(const std::u16string& pattern, const std::u16string& input,
              std::vector<std::u16string>& strings, TREOptions options) {
  return TQuilRegExp::RegMatch(pattern, input, strings, options);
}
