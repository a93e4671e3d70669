// Prints the code tree and its items as text (REPrintCode.h): takes the
// tree's root and the verb names, gives one line a node. The tree is walked
// with a stack of its own, so a deep tree does not deepen the C++ stack.

#include "regex/REPrintCode.h"

#include <cstdio>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "regex/REBinCode.h"
#include "regex/RECallout.h"
#include "regex/RECharClass.h"
#include "regex/RECharUtil.h"
#include "regex/RECondition.h"
#include "regex/REErrors.h"
#include "regex/REReference.h"
#include "regex/UnicodeProp.h"

namespace {

// Appends c: printable ASCII as it is (a backslash before the characters
// of special), letters, digits, punctuation and symbols beyond ASCII in
// UTF-8, anything else (controls, marks, spaces, surrogates, unassigned)
// as "\x{hex}".
void AppendChar(std::string& out, char32_t c, std::string_view special) {
  // A backslash goes before a backslash or any character of special, so inside a class "]" prints
  // as "\]".
  if (c >= 0x20 && c < 0x7F) {
    if (c == '\\' || special.find(static_cast<char>(c)) != std::string_view::npos) out += '\\';
    out += static_cast<char>(c);
    return;
  }
  // ASCII controls fail the c >= 0x80 test and fall to hex, so a line feed prints as "\x{A}";
  // beyond ASCII the general category decides.
  const TUnicodeProperty general = GetUnicodeGeneralCategory(c);
  const bool visible = c >= 0x80 && !REIsSurrogate(c) &&
                       (general == upL || general == upN || general == upP || general == upS);
  if (visible) {
    // The code point is turned into UTF-16 first, then that into UTF-8.
    std::u16string unit;
    REAppendCodePoint(unit, c);
    out += REToUtf8(unit);
    return;
  }
  // Sixteen bytes hold "\x{", up to eight hex digits of a 32-bit value, "}" and the terminator.
  char hex[16];
  std::snprintf(hex, sizeof hex, "\\x{%X}", static_cast<unsigned>(c));
  out += hex;
}

void AppendText(std::string& out, const std::u16string& text, std::string_view special) {
  // REReadCodePoint reports in units how many UTF-16 units it read and i advances by that count,
  // so a surrogate pair prints as one character.
  for (std::size_t i = 0; i < text.size();) {
    int units = 1;
    AppendChar(out, REReadCodePoint(text.data() + i, text.data() + text.size(), units), special);
    i += units;
  }
}

// " /iwk" for the comparison options in force, or nothing.
std::string CompareFlags(TRECompareOptions options) {
  // Letters come in a fixed order: case, width and kana together give " /iwk"; with none set the
  // empty result can be appended as is.
  std::string flags;
  if (options & coIgnoreCase) flags += 'i';
  if (options & coIgnoreWidth) flags += 'w';
  if (options & coIgnoreKana) flags += 'k';
  return flags.empty() ? flags : " /" + flags;
}

// The text with " /letter" after it when the option is set. Appended, not
// prefixed: GCC 12 at -O3 warns falsely (-Wrestrict) on a one-character
// literal put before a string.
std::string Flagged(std::string text, bool set, char letter) {
  if (set) {
    text += " /";
    text += letter;
  }
  return text;
}

// A shorthand, POSIX or property item as written in a class.
std::string ClassItemText(const TREClassItemCode& item) {
  const bool negative = item.IsNegative();
  // A negated shorthand prints its capital: 'd' (0x64) less 0x20 is 'D' (0x44), giving "\D".
  const auto shorthand = [&](char letter) {
    return std::string("\\") + static_cast<char>(negative ? letter - 0x20 : letter);
  };
  switch (item.Kind()) {
    case TREClassItemCode::ikDigit:
      return shorthand('d');
    case TREClassItemCode::ikWord:
      return shorthand('w');
    case TREClassItemCode::ikSpace:
      return shorthand('s');
    case TREClassItemCode::ikHSpace:
      return shorthand('h');
    case TREClassItemCode::ikVSpace:
      return shorthand('v');
    case TREClassItemCode::ikPosix:
      // A negated POSIX item has "^" after the colon, as "[:^" name ":]".
      return std::string("[:") + (negative ? "^" : "") +
             REToUtf8(REPosixClassName(static_cast<TREPosixClassKind>(item.Param()))) + ":]";
    case TREClassItemCode::ikProperty:
      return std::string(negative ? "\\P{" : "\\p{") +
             std::string(GetUnicodePropertyName(static_cast<TUnicodeProperty>(item.Param()))) + "}";
  }
  // Reached only for a Kind that no case lists.
  return "?";
}

// A bracket class: its members as ranges in ascending order, then its
// shorthand, POSIX and property items.
std::string CharClassText(const TRECharClassCode& code) {
  // Members print as runs of consecutive code points: a, b, c and x print "a-cx"; a run of two, a
  // and b, prints "ab" with no dash.
  std::string out = code.IsNegative() ? "class [^" : "class [";
  const TRECharMap& map = code.Map();
  // The Count test skips the walk for a class with no range members, whatever Least and Greatest
  // then hold.
  for (char32_t c = map.Least(); map.Count() > 0 && c <= map.Greatest(); ++c) {
    if (!map.Contains(c)) continue;
    char32_t last = c;
    while (last < map.Greatest() && map.Contains(last + 1)) ++last;
    AppendChar(out, c, "]-^");
    if (last > c) {
      if (last > c + 1) out += '-';
      AppendChar(out, last, "]-^");
    }
    // The walk resumes just past the run once ++c runs.
    c = last;
  }
  // Shorthand, POSIX and property items follow the ranges, then the closing bracket and the
  // comparison flags.
  for (const TREClassItemCode* item : code.Items()) out += ClassItemText(*item);
  return out + "]" + CompareFlags(code.CompareOptions());
}

using TItemPrinter = std::function<std::string(const TRECode&)>;

// The printer of the items of class T; print may take a base of T.
template <class T, class Base = T>
std::pair<std::type_index, TItemPrinter> Printer(
    std::string (*print)(const std::type_identity_t<Base>&)) {
  // The key is the exact class T; the stored function casts the item to T and hands it to print as
  // Base. type_identity_t keeps Base out of deduction, so a lambda without captures converts to
  // the function pointer and one function on TREClassItemCode serves several classes.
  return {std::type_index(typeid(T)),
          [print](const TRECode& code) { return print(static_cast<const T&>(code)); }};
}

std::string ClassItemPrint(const TREClassItemCode& item) {
  // Items whose Kind is at or before ikSpace and whose Param is non-zero get " /L"; others print
  // their text alone.
  const bool legacy = item.Kind() <= TREClassItemCode::ikSpace && item.Param() != 0;
  return Flagged(ClassItemText(item), legacy, 'L');
}

// The printer of each kind of item, by its exact class.
const std::unordered_map<std::type_index, TItemPrinter>& ItemPrinters() {
  // Built once, on the first call. Lookup is by exact dynamic type, so each derived class needs
  // its own entry: the named back-reference class has one beside the plain back-reference, and a
  // class without an entry prints "?".
  static const std::unordered_map<std::type_index, TItemPrinter> printers{
      Printer<TRECharCode>([](const TRECharCode& code) {
        std::string out = "char '";
        AppendText(out, code.Text(), "'");
        return out + "'" + CompareFlags(code.CompareOptions());
      }),
      Printer<TRELiteralCode>([](const TRELiteralCode& code) {
        std::string out = "literal \"";
        AppendText(out, code.Text(), "\"");
        return out + "\"" + CompareFlags(code.CompareOptions());
      }),
      Printer<TREAnyCharCode>(
          [](const TREAnyCharCode& code) { return Flagged("any", code.IsSingleLine(), 's'); }),
      Printer<TRELineHeadCode>(
          [](const TRELineHeadCode& code) { return Flagged("^", code.IsMultiLine(), 'm'); }),
      Printer<TRELineTailCode>(
          [](const TRELineTailCode& code) { return Flagged("$", code.IsMultiLine(), 'm'); }),
      Printer<TRETextHeadCode>([](const TRETextHeadCode&) { return std::string("\\A"); }),
      Printer<TRETextTailCode>([](const TRETextTailCode&) { return std::string("\\Z"); }),
      Printer<TRETextEndCode>([](const TRETextEndCode&) { return std::string("\\z"); }),
      Printer<TREBoundaryCode>([](const TREBoundaryCode& code) {
        return Flagged(code.IsNegative() ? "\\B" : "\\b", code.IsLegacy(), 'L');
      }),
      Printer<TREGlobalPosCode>([](const TREGlobalPosCode&) { return std::string("\\G"); }),
      Printer<TREWordCharCode, TREClassItemCode>(ClassItemPrint),
      Printer<TREDigitCharCode, TREClassItemCode>(ClassItemPrint),
      Printer<TRESpaceCharCode, TREClassItemCode>(ClassItemPrint),
      Printer<TREHorizontalSpaceCharCode, TREClassItemCode>(ClassItemPrint),
      Printer<TREVerticalSpaceCharCode, TREClassItemCode>(ClassItemPrint),
      Printer<TREPosixCharClassCode, TREClassItemCode>(ClassItemPrint),
      Printer<TREPropertyCode, TREClassItemCode>(ClassItemPrint),
      Printer<TRELineBreakCharCode>([](const TRELineBreakCharCode&) { return std::string("\\R"); }),
      Printer<TRECombiningSequence>([](const TRECombiningSequence&) { return std::string("\\X"); }),
      Printer<TRECharClassCode>(CharClassText),
      Printer<TREReferenceCode>([](const TREReferenceCode& code) {
        return "backref " + std::to_string(code.Group()) + CompareFlags(code.CompareOptions());
      }),
      Printer<TRENamedReferenceCode>([](const TRENamedReferenceCode& code) {
        return "backref <" + REToUtf8(code.Name()) + ">" + CompareFlags(code.CompareOptions());
      }),
      Printer<TREIfThenReferenceCode>([](const TREIfThenReferenceCode& code) {
        return "took-part " + std::to_string(code.Group());
      }),
      Printer<TREIfThenNamedReferenceCode>([](const TREIfThenNamedReferenceCode& code) {
        return "took-part <" + REToUtf8(code.Name()) + ">";
      }),
      Printer<TREInSubReferenceCode>([](const TREInSubReferenceCode& code) {
        // Group 0 prints as a bare "in-call", any other group with its number.
        return code.Group() == 0 ? std::string("in-call")
                                 : "in-call " + std::to_string(code.Group());
      }),
      Printer<TREInSubNameReferenceCode>([](const TREInSubNameReferenceCode& code) {
        return "in-call <" + REToUtf8(code.Name()) + ">";
      }),
      Printer<TRECalloutCode>([](const TRECalloutCode& code) {
        return "callout " + std::to_string(code.Number()) + " at " +
               std::to_string(code.PatternPosition()) + " next " +
               std::to_string(code.NextItemLength());
      }),
  };
  return printers;
}

// An inner node's own line, without its operands.
std::string NodeText(const TREBinCode& bin, const std::vector<std::u16string>& markNames) {
  // Only the node's own word and numbers; the caller prints its operands one level deeper.
  switch (bin.Operator) {
    case opEmply:
      return "empty";
    case opConcat:
      return "concat";
    case opUnion:
      return "union";
    case opGroup:
      return "group " + std::to_string(bin.GroupIndex);
    case opLHead:
      return "^";
    case opLTail:
      return "$";
    case opQuest:
      return "quest";
    case opPlus:
      return "plus " + REPrintRepeat(bin.Min, bin.Max, bin.LoopKind);
    case opStar:
      return "star " + REPrintRepeat(bin.Min, bin.Max, bin.LoopKind);
    case opBound:
      // Repetitions print bounds and loop kind: min 2, max 5, lazy gives "bound {2,5} lazy".
      return "bound " + REPrintRepeat(bin.Min, bin.Max, bin.LoopKind);
    case opLoop:
      return "loop " + REPrintRepeat(bin.Min, bin.Max, bin.LoopKind);
    case opNoBackTrack:
      return "atomic";
    case opKeepPattern:
      return "keep";
    case opAheadMatch:
      return "ahead";
    case opAheadNoMatch:
      return "ahead-not";
    case opBehindMatch:
      return "behind";
    case opBehindNoMatch:
      return "behind-not";
    case opGoSub:
      return "call " + std::to_string(bin.GroupIndex);
    case opIfMatch:
      return "if";
    case opIfThen:
      return "branches";
    case opDefine:
      return "define";
    case opFail:
    case opPrune:
    case opSkip:
    case opMark:
    case opThen:
    case opCommint:
    case opAccept:
      // The verb's index is its distance from opFail, matching kWords only while opFail to
      // opAccept run consecutively in that order; opFail gets -1 because Primary builds it without
      // a name and never sets Min.
      return REPrintVerb(bin.Operator - opFail, bin.Operator == opFail ? -1 : bin.Min, markNames);
  }
  // Only an operator that no case lists gets "?".
  return "?";
}

// The operands printed beneath a node: a whole chain of one operator for
// a sequence or an alternation, else the left and right operand that are
// present.
std::vector<const TRECode*> Operands(const TREBinCode& bin) {
  // Chained sequences and alternations print their operands at one level, so union(union(a, b), c)
  // prints one union line with three lines beneath.
  if (bin.Operator == opConcat || bin.Operator == opUnion) return REOperands(&bin);
  std::vector<const TRECode*> operands;
  if (bin.Left != nullptr) operands.push_back(bin.Left);
  // Absent operands are left out, so a repetition shows just its item.
  if (bin.Right != nullptr) operands.push_back(bin.Right);
  return operands;
}

}  // namespace

std::string REPrintItem(const TRECode& item) {
  const auto& printers = ItemPrinters();
  // typeid on a reference to a polymorphic class gives the dynamic type; a class with no entry
  // prints "?".
  const auto found = printers.find(std::type_index(typeid(item)));
  return found == printers.end() ? std::string("?") : found->second(item);
}

std::string REPrintLoopKind(TRELoopKind kind) {
  // Indexed by kind, so the words must follow the order of the TRELoopKind enumerators.
  static constexpr const char* kKinds[] = {"greedy",     "lazy", "lazy-run",
                                           "possessive", "any",  "combining"};
  return kKinds[kind];
}

std::string REPrintRepeat(int min, int max, TRELoopKind kind) {
  // An open upper bound prints empty: min 1 with kREOpenBound gives "{1,} " followed by the kind.
  const std::string upper = max == kREOpenBound ? "" : std::to_string(max);
  std::string out = "{";
  out += std::to_string(min) + "," + upper + "} " + REPrintLoopKind(kind);
  return out;
}

std::string REPrintVerb(int verb, int nameIndex, const std::vector<std::u16string>& markNames) {
  static constexpr const char* kWords[] = {"FAIL", "PRUNE",  "SKIP",  "MARK",
                                           "THEN", "COMMIT", "ACCEPT"};
  std::string out = "(*" + std::string(kWords[verb]);
  // A negative or out-of-range index prints no name, as "(*PRUNE)"; index 0 with mark name "x" on
  // opMark gives "(*MARK:x)".
  if (nameIndex >= 0 && nameIndex < static_cast<int>(markNames.size())) {
    out += ':';
    out += REToUtf8(markNames[nameIndex]);
  }
  return out + ")";
}

std::string REPrintCodeTree(const TRECode* root, const std::vector<std::u16string>& markNames) {
  std::string out;
  std::vector<std::pair<const TRECode*, int>> pending{{root, 0}};
  while (!pending.empty()) {
    // The pair is copied out before pop_back destroys the back element.
    const auto [node, depth] = pending.back();
    pending.pop_back();
    // Two spaces per level of depth.
    out.append(2 * depth, ' ');
    // A null node, such as a null root, prints as "null" and has nothing beneath it.
    if (node == nullptr) {
      out += "null\n";
      continue;
    }
    const auto* bin = dynamic_cast<const TREBinCode*>(node);
    if (bin == nullptr) {
      out += REPrintItem(*node) + "\n";
      continue;
    }
    out += NodeText(*bin, markNames) + "\n";
    const std::vector<const TRECode*> operands = Operands(*bin);
    // Pushed in reverse so the first operand is popped first, giving preorder: a concat of chars a
    // and b prints "concat", then "  char 'a'", then "  char 'b'".
    for (auto it = operands.rbegin(); it != operands.rend(); ++it)
      pending.emplace_back(*it, depth + 1);
  }
  return out;
}
