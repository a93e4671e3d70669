// Prints the state graph as text (REPrintGraph.h): takes the built graph
// and the verb names, gives one line a state.

#include "regex/REPrintGraph.h"

#include "regex/REStateGraph.h"
#include "regex/REPrintCode.h"

namespace {

// What a transition does, without its target.
std::string Action(const TRENFAState& t, const std::vector<std::u16string>& markNames) {
  // Loop, loop-exit and loop-end states all print the same " #" plus LoopIndex suffix, so the
  // parts of one loop can be paired in a dump: LoopIndex 2 gives " #2".
  const std::string loop = " #" + std::to_string(t.LoopIndex);
  // Star, plus and bound states show the word, the bounds with the loop kind, and the repeated
  // item in parentheses, e.g. "bound {2,5} greedy (" followed by the item text and ")".
  const auto repeat = [&](const char* word) {
    return word + REPrintRepeat(t.Min, t.Max, t.LoopKind) + " (" + REPrintItem(*t.Code) + ")";
  };
  switch (t.Kind) {
    case nkNormal:
    case nkChar:
    case nkCallout:
      return REPrintItem(*t.Code);
    case nkEmpty:
      return "empty";
    case nkStar:
      return repeat("star ");
    case nkPlus:
      return repeat("plus ");
    case nkBound:
      return repeat("bound ");
    case nkQuest:
      return "quest";
    case nkLoop:
      return "loop " + REPrintRepeat(t.Min, t.Max, t.LoopKind) + loop;
    case nkLoopExit:
      return "loop-exit " + REPrintLoopKind(t.LoopKind) + loop;
    case nkLoopEnd:
      return "loop-end" + loop;
    case nkGroupBegin:
      return "group-begin " + std::to_string(t.GroupIndex);
    case nkGroupEnd:
      return "group-end " + std::to_string(t.GroupIndex);
    case nkKeepPattern:
      return "keep";
    case nkSuspend:
      return "atomic";
    case nkMatchEnd:
      return "match-end";
    case nkEnd:
      return "end";
    case nkGoSub:
      return "call " + std::to_string(t.GroupIndex);
    case nkAheadMatch:
      return "ahead";
    case nkAheadNoMatch:
      return "ahead-not";
    case nkBehindMatch:
    // Both lookbehind kinds print the Min and Max lengths in braces, e.g. "behind-not {1,3}".
    case nkBehindNoMatch: {
      std::string lengths = "{";
      lengths += std::to_string(t.Min) + "," + std::to_string(t.Max) + "}";
      return (t.Kind == nkBehindMatch ? "behind " : "behind-not ") + lengths;
    }
    case nkIfMatch:
      return "if";
    case nkIfThen:
      return "if-branch";
    case nkDefine:
      return "define";
    case nkFail:
    case nkPrune:
    case nkSkip:
    case nkMark:
    case nkThen:
    case nkCommit:
    case nkAccept:
      // Subtracting nkFail gives the verb's place in the order REPrintVerb expects, which the
      // static_assert in REPrintCode.h ties to the code-tree verbs: nkMark gives 3.
      return REPrintVerb(t.Kind - nkFail, t.NameIndex, markNames);
  }
  // Reached only for a kind the switch does not list.
  return "?";
}

// The word for the link state of the kinds that have one.
const char* LinkWord(TRENFAKind kind) {
  // Kinds that return null here get no bracketed link in TransitionText.
  switch (kind) {
    case nkLoop:
      return "end";
    case nkLoopExit:
      return "entry";
    case nkSuspend:
    case nkAheadMatch:
    case nkAheadNoMatch:
    case nkBehindMatch:
    case nkBehindNoMatch:
      return "close";
    case nkIfMatch:
      return "decide";
    case nkGoSub:
      return "body";
    case nkDefine:
      return "after";
    default:
      return nullptr;
  }
}

std::string TransitionText(const TRENFAState& t, const std::vector<std::u16string>& markNames) {
  std::string out = Action(t, markNames);
  // A negative TransitTo prints no arrow.
  if (t.TransitTo >= 0) out += " -> " + std::to_string(t.TransitTo);
  // The link prints only when the kind has a link word and ExtendTo is not negative.
  if (const char* link = LinkWord(t.Kind); link != nullptr && t.ExtendTo >= 0)
    out += " [" + std::string(link) + " " + std::to_string(t.ExtendTo) + "]";
  if (t.ThenScope >= 0) out += " [scope " + std::to_string(t.ThenScope) + "]";
  return out;
}

}  // namespace

std::string REPrintGraph(const TREStateList& states, const std::vector<std::u16string>& markNames) {
  std::string out;
  // Every state gets a line even with no transitions, e.g. "5:".
  for (int s = 0; s < states.StateCount(); ++s) {
    out += std::to_string(s) + ":";
    // The first transition follows a space and later ones follow " | ", as in "3: char 'a' -> 4 |
    // empty -> 7".
    const char* separator = " ";
    for (const TRENFAState* t = states.First(s); t != nullptr; t = t->Next) {
      out += separator + TransitionText(*t, markNames);
      separator = " | ";
    }
    out += "\n";
  }
  return out;
}
