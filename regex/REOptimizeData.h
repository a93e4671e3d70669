#pragma once

// Search-acceleration data gathered while the state graph is generated:
// the items a match must begin with (lead), end with (tail) or pass
// through (normal), each with the number of the alternative it lies in and
// an upper bound of its distance in characters from the start of a match.
// TREOptimizeCollector follows the generation of the code tree and applies
// the collection rules; TREOptimizeDataCollection keeps what it collects
// and answers the questions the search strategies ask.

#include <memory>
#include <vector>

#include "regex/REStateGraph.h"
#include "regex/RETypes.h"

class TRECode;
class TREBinCode;

enum TREOptimizeDataKind : std::uint8_t {
  odkNormal,
  odkLead,
  odkTail,
  odkLineHead,
  odkLineTail,
  odkTextHead,
  odkTextTail,
};

struct TREOptimizeData {
  const TRECode* Code = nullptr;
  TREOptimizeDataKind Kind = odkNormal;
  int Branch = 0;   // 0 outside every alternation
  int Offset = -1;  // characters from a match's start to the item; -1 not bounded
};

using TREOptimizeDataList = std::vector<const TREOptimizeData*>;

class TREOptimizeDataCollection {
 public:
  void Add(const TRECode* item, TREOptimizeDataKind kind, int offset, int branch);
  // Every lead item in collection order; empty when some alternative that
  // begins where a match begins has none and no lead lies outside the
  // alternations.
  void GetLeadCode(int maxBranch, TREOptimizeDataList& list) const;
  // One anchor per alternative (normal items, and tail items inside
  // alternatives): alternatives 1..maxBranch in order, then the one outside
  // every alternation; only that last one when some alternative has none.
  void GetAnchorCode(int maxBranch, TREOptimizeDataList& list) const;
  // The longest tail item outside every alternation, or null.
  const TREOptimizeData* GetTailCode() const;
  void Clear();
  int GetCount() const { return static_cast<int>(FItems.size()); }
  const TREOptimizeData& GetItem(int index) const { return *FItems[index]; }

  // Alternatives whose alternation begins where a match begins.
  void SetBranchAtStart(int branch);
  bool IsBranchAtStart(int branch) const;
  // A leading greedy "." run outside alternations, in a pattern whose
  // outcome depends on nothing but the text from where the run ends (no
  // back-references, calls, conditions, verbs or callouts): a match can
  // then begin only where the search begins or after a line break (or only
  // where the search begins when "." takes line breaks too).
  bool LeadsWithAnyRun() const { return FLeadAnyRun && !FOpaque; }
  bool AnyRunTakesLineBreaks() const { return FAnyRunSingleLine; }
  void SetLeadAnyRun(bool singleLine) {
    FLeadAnyRun = true;
    FAnyRunSingleLine = singleLine;
  }
  // Marks the pattern as holding a construct whose outcome depends on more
  // than the text from the current position.
  void SetOpaque() { FOpaque = true; }

 private:
  std::vector<std::unique_ptr<TREOptimizeData>> FItems;
  std::vector<bool> FBranchAtStart;
  bool FLeadAnyRun = false;
  bool FAnyRunSingleLine = false;
  bool FOpaque = false;
};

// Is the item a fixed test of the text at its place, so that a search may
// skip places where it fails? False for ".", "\X", negated classes,
// back-references and every item it does not know.
bool REIsAnchored(const TRECode* item);

// Follows TRENFA's generation: Enter before each node is generated (with
// the states it runs between), Leave after it (with its match length).
class TREOptimizeCollector {
 public:
  TREOptimizeCollector(TREOptimizeDataCollection& data, int& maxBranch)
      : FData(data), FMaxBranch(maxBranch) {}
  void Begin(int entry, int exit);
  void Enter(const TRECode* node, int from, int to);
  void Leave(const TRECode* node, TREMatchLenStateRec length);

 private:
  struct TFrame {
    const TRECode* Node = nullptr;
    int From = -1;
    int To = -1;
    int Start = -1;  // the current start state inside this node
    int End = -1;    // the current end state inside this node
    int Branch = 0;
    bool Suppressed = false;
    int SavedOffset = -1;
    // Alternation: the offset its alternatives begin from, the one the
    // first of them ended with, and whether they all ended alike.
    int AlternativeOffset = -1;
    bool FirstAlternative = true;
    bool SameEnd = true;
  };

  void CollectLeaf(const TRECode* item, const TFrame& frame);
  void CollectRepeat(const TREBinCode* bin, const TFrame& frame);
  // Lead, tail or normal by where the transition from..to lies.
  TREOptimizeDataKind PlaceKind(const TFrame& frame) const;
  void AddOffset(int chars);
  void LeaveAlternative(TFrame& alternation);

  TREOptimizeDataCollection& FData;
  int& FMaxBranch;
  std::vector<TFrame> FFrames;
  int FOffset = 0;
  bool FAccepted = false;
  // The match lengths of the groups generated so far, for calls.
  std::vector<TREMatchLenStateRec> FGroupLengths;
  std::vector<bool> FGroupDone;
};
