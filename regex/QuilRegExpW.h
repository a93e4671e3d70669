#pragma once

// Public interface of the pattern engine: a backtracking regular-expression
// engine over UTF-16 text. Positions are 1-based code-unit indexes; lengths
// are in code units.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "regex/RECalloutData.h"
#include "regex/REErrors.h"
#include "regex/REOptions.h"

class TQuilRegExp;
class TGroupCollection;
struct TRECapture;
struct TREProgram;
struct TRESearchState;

// Computes the replacement of the current match (Replace's function form).
using TQuilRegExpReplaceFunction = std::function<std::u16string(TQuilRegExp&)>;

// Called when matching reaches a callout (TCalloutData says which and
// where): isMatch (false on entry) says whether the callout matches here,
// and matchLength (0 on entry) how many code units it then takes.
using TCalloutEvent =
    std::function<void(TQuilRegExp&, const TCalloutData&, bool& isMatch, int& matchLength)>;

// One group of the pattern, as the last search left it.
class TGroup {
 public:
  TGroup(const TGroupCollection& owner, int index) : FOwner(owner), FIndex(index) {}

  int GetIndex() const;
  int GetLength() const;
  std::u16string GetStrings() const;
  bool GetSuccess() const;
  // The group's pattern text, from after its "(" to its ")", trailing white
  // space removed.
  std::u16string GetSubExpression() const;
  const std::u16string& GetName() const;
  // Another group of the same name that a lookup by name moves on to when
  // this one has not taken part (the next alternative), or -1.
  int GetLink() const;

 private:
  const TRECapture& Capture() const;

  const TGroupCollection& FOwner;
  int FIndex;
};

// The groups of an object's compiled pattern (group 0 alone before the
// first compile), with the captures of its last search.
class TGroupCollection {
 public:
  TGroupCollection(const std::shared_ptr<const TREProgram>& program, const TRESearchState& state);
  ~TGroupCollection();
  TGroupCollection(const TGroupCollection&) = delete;
  TGroupCollection& operator=(const TGroupCollection&) = delete;

  TGroup& GetItems(int index);
  // The first group registered under name, or, while that group has not
  // taken part, the group it links to; raises EQuilRegExpRuntime when the
  // name does not exist.
  TGroup& GetNames(const std::u16string& name);
  int Count() const;

  // The first group registered under name, or -1.
  int IndexOfName(const std::u16string& name) const;
  // The first group of that name whose capture took part, or -1.
  int IndexOfMatchedName(const std::u16string& name) const;
  // Every group registered under name, in registration order.
  std::vector<int> EnumIndexOfName(const std::u16string& name) const;
  // Is name registered for more than one group?
  bool IsDuplicateGroupName(const std::u16string& name) const;
  // From group index, the links followed while the group has not taken part.
  int FollowLinks(int index) const;

 private:
  friend class TGroup;

  // The owner's program (null before the first compile) and search state.
  const std::shared_ptr<const TREProgram>& FProgram;
  const TRESearchState& FState;
  // Made on first request; a group keeps its object across compiles.
  std::vector<std::unique_ptr<TGroup>> FItems;
};

class TQuilRegExp {
 public:
  TQuilRegExp();
  ~TQuilRegExp();
  TQuilRegExp(const TQuilRegExp&) = delete;
  TQuilRegExp& operator=(const TQuilRegExp&) = delete;

  void SetExpression(const std::u16string& expression);
  // Options by index: 0 ignore case, 1 multi-line, 2 named groups only,
  // 3 single line, 4 extended, 5 ignore width, 6 ignore kana, 7 automatic
  // callouts; any other index acts as 6.
  bool GetOptions(int index) const;
  void SetOptions(int index, bool value);
  TREOptions GetOptionSet() const { return FOptions; }
  void SetOptionSet(TREOptions options);
  bool GetDefineCharClassLegacy() const;
  void SetDefineCharClassLegacy(bool value);
  // True when both width and kana are ignored; the setter sets both.
  bool GetIgnoreZenHan() const;
  void SetIgnoreZenHan(bool value);

  void Compile();
  // The compiled program, compiling first. A program never changes once
  // built: objects on several threads may share one through SetProgram,
  // each searching with its own state.
  std::shared_ptr<const TREProgram> GetProgram();
  // Takes a program compiled elsewhere as this object's pattern; its
  // expression and options become this object's.
  void SetProgram(std::shared_ptr<const TREProgram> program);
  void SetInputString(const std::u16string& input);
  bool Exec(const std::u16string& input);
  bool ExecNext();
  bool ExecPos(int start = 1, int length = 0);
  int GetGroupCount() const;
  TGroupCollection& Groups();
  std::u16string GetGroupNameFromIndex(int index);
  int GetIndexFromGroupName(const std::u16string& name) const;
  // Called after every successful search, before the search returns.
  void SetOnMatch(std::function<void(TQuilRegExp&)> onMatch) { FOnMatch = std::move(onMatch); }
  // Answers the callouts of the pattern; without a handler a callout never
  // matches.
  void SetOnCallout(TCalloutEvent onCallout);
  // After a match: the name of the last (*MARK), (*PRUNE:name),
  // (*THEN:name) or (*COMMIT:name) on the path that matched; after a failed
  // search the last one reached. Empty when there is none.
  std::u16string GetRegMark() const;
  // The last of those names reached in a failed attempt of the last
  // search (attempts that reach none leave it), or empty.
  std::u16string GetRegError() const;

  static std::u16string GetVersion();  // "2.6.2"
  // Does pattern match somewhere in input, under exactly these options
  // (plus named groups only)?
  static bool RegIsMatch(const std::u16string& pattern, const std::u16string& input,
                         TREOptions options);
  // On a match, strings receives the text of every group from 0 on (empty
  // for a group that did not take part); strings is cleared first.
  static bool RegMatch(const std::u16string& pattern, const std::u16string& input,
                       std::vector<std::u16string>& strings, TREOptions options);

  // Replace, split, substitute and escapes (QuilRegExpReplace.cpp). Positions are
  // 1-based; count 0 means no limit. Empty matches are never replaced and
  // never split at.
  //
  // Replaces the matches found from offset on by the replacement template
  // (escapes decoded, then "$" sequences expanded as Substitute does); with
  // count > 0 only the first count matches. Text before offset is kept.
  std::u16string Replace(const std::u16string& input, const std::u16string& replacement,
                         int count = 0, int offset = 1);
  // The same with each replacement computed by func. Clears the replace
  // hook afterwards.
  std::u16string Replace(const std::u16string& input, const TQuilRegExpReplaceFunction& func,
                         int count = 0, int offset = 1);
  // The pieces of input between the matches found from offset on; empty
  // when nothing matches. With count > 0 the splitting stops once the
  // pieces before the rest number max(count - 1, 1).
  void Split(const std::u16string& input, std::vector<std::u16string>& strings, int count = 0,
             int offset = 1);
  // templ with "$" sequences expanded against the last match: "$0".."$9"
  // (one digit), "${name}", "$&", "$$", "$`", "$'", "$_", "$+"; "$" and any
  // other character gives that character. Empty after a failed search.
  std::u16string Substitute(const std::u16string& templ);
  // Called by Replace with each replacement text, which it may change.
  void SetOnReplace(std::function<void(TQuilRegExp&, std::u16string&)> onReplace) {
    FOnReplace = std::move(onReplace);
  }
  // "\n", "\t", "\x{...}", "\cX", octal ... turned into the characters
  // they stand for.
  static std::u16string DecodeEscape(const std::u16string& text);
  // Control, unassigned and surrogate code units written as escapes that
  // DecodeEscape reads back.
  static std::u16string EncodeEscape(const std::u16string& text);
  // text with every pattern metacharacter escaped, so that it matches
  // itself literally.
  static std::u16string EscapeRegExChars(const std::u16string& text);
  static std::u16string RegReplace(const std::u16string& pattern, const std::u16string& input,
                                   const std::u16string& replacement, TREOptions options);
  static std::u16string RegReplace(const std::u16string& pattern, const std::u16string& input,
                                   const TQuilRegExpReplaceFunction& func, TREOptions options);
  static void RegSplit(const std::u16string& pattern, const std::u16string& input,
                       std::vector<std::u16string>& strings, TREOptions options);

 private:
  void SetOption(TREOption option, bool value);
  // Takes program as the compiled pattern: groups, marks and the search
  // state follow it.
  void Adopt(std::shared_ptr<const TREProgram> program);
  bool SearchAt(const char16_t* p);
  // The state of a failed search: group 0 unsuccessful, ExecNext false.
  void ClearMatch();

  std::shared_ptr<const TREProgram> FProgram;
  // The subject, the captures and marks of the last search, and the
  // matcher's scratch.
  std::unique_ptr<TRESearchState> FSearch;
  TGroupCollection FGroups;
  bool FCompiled = false;
  std::u16string FInputString;
  std::u16string FExpression;
  TREOptions FOptions = QuilRegExpDefaultOptions;
  std::function<void(TQuilRegExp&)> FOnMatch;
  bool FInputSet = false;
  bool FNewInput = false;
  bool FSuccess = false;
  int FStartPos = 1;
  int FSearchLength = 0;
  TCalloutEvent FOnCallout;
  // Replace hooks: the caller's text hook, and the function of the
  // function form of Replace while it runs.
  std::function<void(TQuilRegExp&, std::u16string&)> FOnReplace;
  TQuilRegExpReplaceFunction FReplaceFunc;
};

bool RegIsMatch(const std::u16string& pattern, const std::u16string& input, TREOptions options);
bool RegMatch(const std::u16string& pattern, const std::u16string& input,
              std::vector<std::u16string>& strings, TREOptions options);
std::u16string RegReplace(const std::u16string& pattern, const std::u16string& input,
                          const std::u16string& replacement, TREOptions options);
std::u16string RegReplace(const std::u16string& pattern, const std::u16string& input,
                          const TQuilRegExpReplaceFunction& func, TREOptions options);
void RegSplit(const std::u16string& pattern, const std::u16string& input,
              std::vector<std::u16string>& strings, TREOptions options);
std::u16string DecodeEscape(const std::u16string& text);
std::u16string EncodeEscape(const std::u16string& text);
