// The facade: holds the object's pattern and options, its compiled
// program (shared and never changed once built) and the state of its
// searches, and runs the matcher over them.

#include "regex/QuilRegExpW.h"

#include "regex/RECompiler.h"
#include "regex/REMatchEngine.h"
#include "regex/REProgram.h"
#include "regex/RESearchState.h"

namespace {

// The option behind each index of GetOptions and SetOptions; any other
// index acts as 6.
TREOption OptionOfIndex(int index) {
  static constexpr TREOption kOptions[] = {roIgnoreCase, roMultiLine,  roNamedGroupOnly,
                                           roSingleLine, roExtended,   roIgnoreWidth,
                                           roIgnoreKana, roAutoCallout};
  // Indexes 0 to 7 follow the table; e.g. SetOptions(9, true) sets ignore kana.
  return index >= 0 && index < 8 ? kOptions[index] : roIgnoreKana;
}

}  // namespace

TQuilRegExp::TQuilRegExp()
    : FSearch(std::make_unique<TRESearchState>()), FGroups(FProgram, *FSearch) {
  // One capture slot for group 0, so groups can be read before any compile.
  FSearch->Prepare(1, 0);
}

TQuilRegExp::~TQuilRegExp() = default;

void TQuilRegExp::SetExpression(const std::u16string& expression) {
  // The same text keeps the compiled program; any change makes the next search recompile.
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
  std::shared_ptr<const TREProgram> program;
  try {
    program = REBuildProgram(FExpression, FOptions);
  } catch (...) {
    // Leave nothing of the old pattern behind: the object takes a new
    // pattern and compiles again.
    FProgram.reset();
    // Back to the one-slot state of a new object, so group 0 stays readable after the failure.
    FSearch->Prepare(1, 0);
    FSearch->Groups = nullptr;
    FSearch->MarkIndex = -1;
    FSearch->ErrorIndex = -1;
    throw;
  }
  Adopt(std::move(program));
}

std::shared_ptr<const TREProgram> TQuilRegExp::GetProgram() {
  Compile();
  return FProgram;
}

void TQuilRegExp::SetProgram(std::shared_ptr<const TREProgram> program) {
  // FCompiled is not cleared here: Adopt marks the object compiled, and a later SetExpression with
  // the same text keeps this program.
  FExpression = program->Expression;
  FSuccess = false;
  Adopt(std::move(program));
}

void TQuilRegExp::Adopt(std::shared_ptr<const TREProgram> program) {
  FProgram = std::move(program);
  // Inline options outside every group become the object's own.
  FOptions = FProgram->Options;
  // Prepare gets this program's group and loop counts, so searches after a program change use
  // state built for it.
  FSearch->Prepare(FProgram->Groups.Count(), FProgram->LoopCount);
  FSearch->Groups = &FProgram->Groups;
  FSearch->MarkIndex = -1;
  FSearch->ErrorIndex = -1;
  FCompiled = true;
}

void TQuilRegExp::SetOnCallout(TCalloutEvent onCallout) {
  FOnCallout = std::move(onCallout);
  if (FOnCallout) {
    // The handler is wrapped so it receives this object; the state belongs to this object, which
    // cannot be copied, so the captured pointer refers to its owner.
    FSearch->Callout = [this](const TCalloutData& data, bool& isMatch, int& matchLength) {
      FOnCallout(*this, data, isMatch, matchLength);
    };
  } else {
    FSearch->Callout = nullptr;
  }
}

void TQuilRegExp::SetInputString(const std::u16string& input) {
  FInputString = input;
  TRESearchState& search = *FSearch;
  // The search pointers point into FInputString, so they are set again whenever the text changes;
  // the whole text is the window until ExecPos narrows it.
  search.TextTop = FInputString.data();
  search.TextEnd = search.TextTop + FInputString.size();
  search.SearchTop = search.TextTop;
  search.SearchEnd = search.TextEnd;
  search.MatchStart = nullptr;
  search.MatchEnd = nullptr;
  FSuccess = false;
  FInputSet = true;
  FNewInput = true;
  search.ResetCaptures();
}

bool TQuilRegExp::SearchAt(const char16_t* p) {
  try {
    // A matcher is built for each search over the shared program and this object's state.
    FSuccess = TREMatchEngine(*FProgram, *FSearch).Match(p);
  } catch (const EQuilRegExpRuntime&) {
    // A search abandoned half-way leaves the state of one that failed, so
    // that ExecNext does not go on from an earlier match.
    ClearMatch();
    throw;
  }
  if (FSuccess) {
    const TRECapture& whole = FSearch->Captures[0];
    // Capture 0 holds the whole match; its bounds become the match that ExecNext continues from.
    FSearch->MatchStart = whole.StartP;
    FSearch->MatchEnd = whole.EndP;
    if (FOnMatch) FOnMatch(*this);
  } else {
    ClearMatch();
  }
  return FSuccess;
}

void TQuilRegExp::ClearMatch() {
  FSuccess = false;
  FSearch->Captures[0] = TRECapture{};
  // Start and end are equal and FSuccess is false, so ExecNext returns false until a new search
  // succeeds.
  FSearch->MatchStart = FSearch->SearchTop;
  FSearch->MatchEnd = FSearch->SearchTop;
}

bool TQuilRegExp::Exec(const std::u16string& input) {
  FStartPos = 1;
  FSearchLength = 0;
  Compile();
  SetInputString(input);
  const bool result = SearchAt(FSearch->TextTop);
  FNewInput = false;
  return result;
}

bool TQuilRegExp::ExecNext() {
  if (!FCompiled) RERaiseRuntime(sExecFuncNotCall);
  if (!FSuccess) return false;
  const char16_t* p = FSearch->MatchEnd;
  // After an empty match the next search starts one code unit later, so it cannot find the same
  // empty match again: "x*" on "ab" matches empty at 1, then searches from 2.
  if (FSearch->MatchStart == FSearch->MatchEnd) ++p;
  FStartPos = static_cast<int>(p - FSearch->TextTop) + 1;
  return SearchAt(p);
}

bool TQuilRegExp::ExecPos(int start, int length) {
  FStartPos = start;
  FSearchLength = length;
  // Searches the text already set; with none it reports no match and leaves the state as it is.
  if (!FInputSet) return false;
  // A start outside the text finds nothing, and leaves no earlier match
  // behind for the groups or ExecNext to report.
  if (start < 1) {
    ClearMatch();
    return false;
  }
  Compile();
  const std::size_t textLength = FInputString.size();
  // start may be one past the end (start - 1 equal to the length), so an empty match at the end
  // can still be found; anything further fails.
  if (static_cast<std::size_t>(start - 1) > textLength) {
    ClearMatch();
    return false;
  }
  FNewInput = false;
  TRESearchState& search = *FSearch;
  const char16_t* p = search.TextTop + (start - 1);
  // length < 1 searches from p with the whole text as window; otherwise the window starts at p and
  // is clipped to the text: with 10 code units, start 4 and length 20 it covers the last 7, and
  // FSearchLength becomes 7.
  if (length < 1) {
    search.SearchTop = search.TextTop;
    search.SearchEnd = search.TextEnd;
  } else {
    search.SearchTop = p;
    search.SearchEnd =
        static_cast<std::size_t>(length) < static_cast<std::size_t>(search.TextEnd - p)
            ? p + length
            : search.TextEnd;
    FSearchLength = static_cast<int>(search.SearchEnd - search.SearchTop);
  }
  return SearchAt(p);
}

std::u16string TQuilRegExp::GetRegMark() const {
  // Marks and errors share the program's name table; index -1 means none.
  return FSearch->MarkIndex >= 0 ? FProgram->MarkNames[FSearch->MarkIndex] : std::u16string();
}

std::u16string TQuilRegExp::GetRegError() const {
  return FSearch->ErrorIndex >= 0 ? FProgram->MarkNames[FSearch->ErrorIndex] : std::u16string();
}

int TQuilRegExp::GetGroupCount() const {
  // Group 0, the whole match, is not counted.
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
  // A group of that name that took part is preferred; otherwise the first registered one, even if
  // it did not take part.
  return matched >= 0 ? matched : FGroups.IndexOfName(name);
}

std::u16string TQuilRegExp::GetVersion() {
  return u"2.6.2";
}

bool TQuilRegExp::RegIsMatch(const std::u16string& pattern, const std::u16string& input,
                             TREOptions options) {
  TQuilRegExp regExp;
  // Named groups only is added to the caller's options; RegMatch below does not add it.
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
  // Groups that did not take part give empty strings, so strings holds one entry per group, group
  // 0 included.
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
