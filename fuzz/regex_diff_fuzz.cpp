// Differential libFuzzer target: our pattern engine against PCRE2 (16-bit,
// UTF and UCP, interpreter, no JIT, without the optimisations that PCRE2
// 10.42 gets wrong) used as a reference. The input bytes do
// not form the pattern directly: they drive a generator that builds a
// pattern from the syntax both engines read with the same meaning, written
// once for each engine where the spelling differs, and a short subject from
// a small alphabet with the characters that matter (letters of both cases,
// digits, kana of both widths, a line feed, a character outside the BMP).
// Both engines walk every match as Exec and ExecNext do (at most a few);
// any difference in match / no match, in group 0 or in any group's span
// (unset groups alike) aborts with both answers printed.
//
// With GLEANORY_DIFF_SHOW set in the environment, every case is printed
// before it runs (to see what a slow input or a timeout is made of).
//
// Input layout:
//   byte 0     options: bit 0 ignore case, 1 multi-line, 2 single line,
//              3 extended; bit 4 the wider syntax: letters with three case
//              partners, more negated classes, option groups and changes,
//              branch resets (inputs without it read as they always have,
//              so that the corpus keeps its cases)
//   then       generator choices for the pattern; the bytes left over after
//              the pattern pick the subject's characters
//
// Differences of meaning, kept out of the generated syntax:
//   - An option change for the rest of the group ("(?i)") takes the
//     group's later alternatives into its own scope in ours: "a(?i)b|c" is
//     "a" followed by "b" or "c"; in PCRE2 it is "ab" or "c". Such changes
//     are generated at the start of an alternative only, where both agree,
//     and not in conditionals and branch resets, whose "|" the change's
//     scope would take in too.
//   - Under ignore case ours joins every character the simple case
//     mappings link, so "İ" (its lower case "i") and "ı" (its upper case
//     "I") are equal to "i" and "I"; PCRE2 keeps both apart. The alphabet
//     holds the other letters with more than one partner ("ſ", "ς", KELVIN
//     SIGN) but not these two.
//   - "\p{Script}" in PCRE2 also takes characters whose script extensions
//     name the script ("ー" is Hiragana and Katakana there); ours takes the
//     script alone, which PCRE2 spells "\p{sc:Script}".
//   - "\Z" holds in ours before any run of line breaks that reaches the
//     end, in PCRE2 before one final line break only. Not generated.
//   - Which characters are line breaks for ".", "^" and "$": PCRE2
//     knows only "\n" (its default newline); ours also CR, VT, FF, NEL, LS
//     and PS. Subjects carry "\n" as their only line break.
//   - After an empty match right before a surrogate pair, ExecNext goes on
//     one code unit further, between the pair's halves; PCRE2 goes on one
//     character further. The walks stop at such a match.
//   - "\G" holds in ours at the end of the previous match, in PCRE2 where
//     the search resumes: they differ after an empty match, where the walks
//     stop when the pattern holds "\G".
//   - "." takes one code unit in ours, so a surrogate pair is two matches of
//     it; PCRE2 takes the whole character. Patterns with "." run on
//     subjects without characters outside the BMP.
//   - A repetition stops in ours once an iteration ends where it began;
//     PCRE2 may try a further iteration there ("(a*|b*){0,2}c" on "bc":
//     group 1 is "" at 1 in ours, "b" in PCRE2). A piece that can match
//     the empty text takes at most "?".
//   - Back-references name only groups closed before them, and
//     look-behinds hold characters alone: PCRE2 refuses the rest.
//   - PCRE2 10.42 never backtracks into a finished recursion of the whole
//     pattern ("(?R)", "(?0)"): it acts as "(?>(?R))" ("\S(?R)?\D" on
//     "xxxx " is "xx" there, "xxxx" in ours). A recursion into a group
//     backtracks in both. Ours is generated as "(?>(?R))".
//   - What a call captures is dropped when it returns, in both; but PCRE2
//     10.42 still reports it for a group inside the called group once a
//     group of a higher number is set later ("(?:((a)b))??(?1)(c)" on
//     "abc": group 2 is "a" there, unset in ours). Groups inside called
//     groups (all groups, after a recursion of the whole pattern) are left
//     out of the comparison.
//   - Ours refuses at compile time a group with a branch that is only a
//     call of the group itself ("(a|(?1))"); PCRE2 runs it. Every
//     generated recursion follows a class atom, so that each nesting takes
//     a character.
//   - Ours refuses a quantifier on "\A", "\z", "\b", "\B" and a
//     look-around (also on a group that holds nothing else); PCRE2 takes
//     it. Such patterns are skipped.
//   - Verbs are generated outside look-behinds only: a look-behind body
//     holding "(*ACCEPT)" has the length of all its items in ours, the
//     length up to the verb in PCRE2. Verbs take no quantifier. The mark is
//     compared after every match; after a failed search the engines keep
//     different marks (ours the last reached in a failed attempt, PCRE2 the
//     last reached in the search), so it is not compared there.
//   - A "(*THEN)" after a look-around, with no alternation around it, acts
//     in PCRE2 10.42 as if it stood in an alternation of one branch (the
//     group around it fails: "(?:(?=b)(*THEN)a)?" on "b" is "" at 0); in
//     ours, as PCRE2 documents it, like "(*PRUNE)" ("" at 1). Patterns with
//     both are skipped.
//   - A "(*SKIP:name)" that finds no mark is passed over in both; PCRE2 does
//     it by trying the attempt again, which an anchored pattern never does
//     ("\A(?!(?!(*SKIP:m)x|\w))" finds nothing in "a" there, "" at 0 in
//     ours), and the retry ignores every "(*SKIP:name)" reached before too
//     ("a(*MARK:m)(*SKIP:m)(*SKIP:n)b|." on "ac" is "1:a|2:c" there, "2:c"
//     here). Patterns with "(*SKIP:" and "\A", "^", "\G" or a second
//     "(*SKIP:" are skipped. Each retry also starts PCRE2's match limit
//     afresh, so a "(*SKIP:name)" that no mark of the pattern pairs with,
//     inside repeated groups, can keep PCRE2 busy for hours
//     ("(?:(?:\w+\w+|\n*ア+?){1,}(*SKIP:n)){0,2}[ぁ-ん]" on "kkkkkkkkkkſc"
//     takes 40 s with a limit of 100000); such patterns are skipped too.
//   - (*COMMIT), (*PRUNE), (*SKIP) and (*THEN) backtracked onto in a called
//     group make that call fail in both. Where recursions nest, PCRE2 10.42
//     goes on past such a verb in a recursion that has returned
//     ("x(?&G)\z" with G = "\w(?&G)?\S(*COMMIT)" matches "xaaaaaa" there,
//     nothing here), and an unpaired "(*SKIP:name)" fails a call there.
//     PCRE2 also fails a call of a group whose "(*ACCEPT)" stands in a
//     look-ahead ("(?=(a(*ACCEPT)z))(?1)b" on "ab"; "ab" here). Patterns
//     with both a call and one of these verbs or "(*ACCEPT)" are skipped.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "regex/QuilRegExpW.h"
#include "regex/REErrors.h"

namespace {

constexpr int kMaxMatches = 4;
// Short enough that the exponential backtracking some generated patterns
// cause (nested repetitions) stays within a fraction of a second: our
// engine has no match limit, PCRE2's is counted as no answer.
constexpr std::size_t kMaxSubject = 12;
// Groups nest two deep at most: three nested lazy repetitions with
// back-references can take our engine (which has no match limit) minutes
// on a subject of nine characters.
constexpr int kMaxDepth = 2;
constexpr int kMaxAtoms = 12;

// Reads generator choices from the input; past its end every choice is 0,
// which always ends a repetition of the generator.
class TChoices {
 public:
  TChoices(const uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
  unsigned Next(unsigned range) { return FPos < FSize ? FData[FPos++] % range : 0; }
  std::size_t Left() const { return FSize - FPos; }
  const uint8_t* Rest() const { return FData + FPos; }

 private:
  const uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};

// The pattern as each engine reads it.
struct TDiffPattern {
  bool Wide = false;  // the wider syntax (input byte 0, bit 4)
  std::u16string Ours;
  std::u16string Pcre2;
  int Atoms = 0;
  bool HasAnyChar = false;    // "." in the pattern
  bool HasGlobalPos = false;  // "\G" in the pattern
  bool HasVerb = false;       // a backtracking-control verb in the pattern
  // Capturing groups opened so far (less those a branch reset numbers
  // again).
  std::size_t GroupCount = 0;
  // Per capturing group in number order: closed yet (so that a
  // back-reference may name it)?
  std::vector<bool> GroupClosed;
  std::vector<bool> GroupNamed;  // per capturing group: named "gN"?
  // Per capturing group: the groups open around it where it begins, and
  // whether a call runs it (group 0: a recursion of the whole pattern).
  std::vector<std::vector<std::size_t>> GroupsAround;
  std::vector<bool> Called = std::vector<bool>(1, false);

  void Add(std::u16string_view both) {
    Ours += both;
    Pcre2 += both;
  }
  void Add(std::u16string_view ours, std::u16string_view pcre2) {
    Ours += ours;
    Pcre2 += pcre2;
  }
};

// Characters of literals and subjects: both cases, digits, white space,
// kana of both widths, a letter with a case pair outside ASCII and one
// outside the BMP (the last).
constexpr std::u16string_view kAlphabet[] = {u"a",  u"b",  u"c", u"A",  u"B",         u"1",  u"2",
                                             u"_",  u" ",  u"-", u"\n", u"あ",        u"ア", u"ｱ",
                                             u"ー", u"漢", u"é", u"É",  u"\U0001F600"};
// The wider syntax's: also letters whose case set holds three ("s" "S"
// "ſ", "σ" "Σ" "ς", "k" "K" KELVIN SIGN).
constexpr std::u16string_view kWideAlphabet[] = {
    u"a", u"b",  u"c",  u"A", u"B", u"1", u"2", u"_",      u" ", u"-", u"\n", u"あ", u"ア",
    u"ｱ", u"ー", u"漢", u"é", u"É", u"s", u"ſ", u"\u212A", u"k", u"σ", u"ς",  u"Σ",  u"\U0001F600"};

std::span<const std::u16string_view> Alphabet(bool wide) {
  if (wide) return kWideAlphabet;
  return kAlphabet;
}

// Class atoms as (ours, PCRE2).
struct TClassAtom {
  std::u16string_view Ours;
  std::u16string_view Pcre2;
};
constexpr TClassAtom kClasses[] = {
    {u".", u"."},
    {u"[abc]", u"[abc]"},
    {u"[^ab]", u"[^ab]"},
    {u"[a-c]", u"[a-c]"},
    {u"[A-Z]", u"[A-Z]"},
    {u"[\\d_]", u"[\\d_]"},
    {u"[^\\s]", u"[^\\s]"},
    {u"[ぁ-んー]", u"[ぁ-んー]"},
    {u"\\d", u"\\d"},
    {u"\\D", u"\\D"},
    {u"\\w", u"\\w"},
    {u"\\W", u"\\W"},
    {u"\\s", u"\\s"},
    {u"\\S", u"\\S"},
    {u"\\p{L}", u"\\p{L}"},
    {u"\\P{L}", u"\\P{L}"},
    {u"\\p{Lu}", u"\\p{Lu}"},
    {u"\\p{Nd}", u"\\p{Nd}"},
    {u"\\p{Hiragana}", u"\\p{sc:Hiragana}"},
    {u"\\p{Katakana}", u"\\p{sc:Katakana}"},
    {u"[[:alpha:]]", u"[[:alpha:]]"},
    {u"[[:^space:]]", u"[[:^space:]]"},
    // The wider syntax's only.
    {u"[^bc]", u"[^bc]"},
    {u"[^A-Z]", u"[^A-Z]"},
    {u"[^\\d]", u"[^\\d]"},
    {u"[sσK]", u"[sσK]"},
    {u"[^kς]", u"[^kς]"},
};
constexpr std::size_t kNarrowClasses = std::size(kClasses) - 5;

constexpr std::u16string_view kAnchors[] = {u"^", u"$", u"\\A", u"\\z", u"\\b", u"\\B", u"\\G"};

// Option changes for the rest of the group, at the start of an alternative.
constexpr std::u16string_view kInlineOptions[] = {u"(?i)",   u"(?-i)",   u"(?-is)",
                                                  u"(?s-i)", u"(?i-ms)", u"(?m-si)"};

// What a generated piece can do: take a quantifier (anchors cannot), and
// match the empty text.
struct TPiece {
  bool Quantifiable;
  bool Nullable;
};

TPiece AddAlternation(TChoices& in, TDiffPattern& out, int depth);
TPiece AddSequence(TChoices& in, TDiffPattern& out, int depth);

std::u16string NumberText(std::size_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

// A class atom: it takes one character whatever the options.
void AddClass(TChoices& in, TDiffPattern& out) {
  const TClassAtom& c = kClasses[in.Next(out.Wide ? std::size(kClasses) : kNarrowClasses)];
  out.Add(c.Ours, c.Pcre2);
  out.HasAnyChar = out.HasAnyChar || c.Ours == u".";
}

void AddClassOrLiteral(TChoices& in, TDiffPattern& out) {
  if (in.Next(2) == 0) {
    const auto alphabet = Alphabet(out.Wide);
    out.Add(alphabet[in.Next(alphabet.size())]);
    return;
  }
  AddClass(in, out);
}

// A look-behind: alternatives of one to three characters each, so that
// every alternative has a fixed length.
void AddLookBehind(TChoices& in, TDiffPattern& out) {
  out.Add(in.Next(2) ? u"(?<=" : u"(?<!");
  do {
    for (unsigned i = 0, length = 1 + in.Next(3); i < length; ++i) AddClassOrLiteral(in, out);
  } while (in.Next(3) == 1 && (out.Add(u"|"), true));
  out.Add(u")");
}

// A back-reference to a closed group, by number or by name; false when no
// group is closed yet.
bool AddBackReference(TChoices& in, TDiffPattern& out) {
  std::vector<int> closed;
  for (std::size_t g = 0; g < out.GroupClosed.size(); ++g)
    if (out.GroupClosed[g]) closed.push_back(static_cast<int>(g) + 1);
  if (closed.empty()) return false;
  const std::u16string number = NumberText(closed[in.Next(closed.size())]);
  out.Add(in.Next(2) ? u"\\" + number : u"\\k<g" + number + u">");
  return true;
}

// Opens capturing group number out.GroupCount + 1: a new one, or, in a
// later alternative of a branch reset, one whose number an earlier
// alternative gave (written the same way, named or not, as PCRE2 wants).
std::size_t OpenGroup(TDiffPattern& out, bool named) {
  const std::size_t group = ++out.GroupCount;
  std::vector<std::size_t> around;
  for (std::size_t g = 0; g < out.GroupClosed.size(); ++g)
    if (!out.GroupClosed[g]) around.push_back(g + 1);
  if (group > out.GroupClosed.size()) {
    out.GroupsAround.push_back(around);
    out.Called.push_back(false);
    out.GroupClosed.push_back(false);
    out.GroupNamed.push_back(named);
  } else {
    std::vector<std::size_t>& all = out.GroupsAround[group - 1];
    all.insert(all.end(), around.begin(), around.end());
    out.GroupClosed[group - 1] = false;
  }
  if (out.GroupNamed[group - 1])
    out.Add(u"(?<g" + NumberText(group) + u">");
  else
    out.Add(u"(");
  return group;
}

// "(?|...)": each alternative numbers its groups from the count before the
// group; after it numbering goes on from the greatest count reached.
TPiece AddBranchReset(TChoices& in, TDiffPattern& out, int depth) {
  const std::size_t base = out.GroupCount;
  bool nullable = AddSequence(in, out, depth).Nullable;
  std::size_t most = out.GroupCount;
  while (out.Atoms < kMaxAtoms && in.Next(3) == 1) {
    out.Add(u"|");
    out.GroupCount = base;
    nullable = AddSequence(in, out, depth).Nullable || nullable;
    most = std::max(most, out.GroupCount);
  }
  out.GroupCount = most;
  return {true, nullable};
}

// Capturing groups are all named "g" and their number, so that "\k<gN>"
// is group N in both engines.
TPiece AddGroup(TChoices& in, TDiffPattern& out, int depth) {
  // The wider syntax's from the branch reset on.
  static constexpr std::u16string_view kOpeners[] = {
      u"(",     u"(?:",    u"(?>",    u"(?=",    u"(?!",     u"(?|",     u"(?i:",
      u"(?-i:", u"(?-is:", u"(?s-i:", u"(?-mi:", u"(?i-sm:", u"(?ms-i:",
  };
  constexpr std::size_t kBranchReset = 5;
  const std::size_t openers = out.Wide ? std::size(kOpeners) : kBranchReset;
  const std::size_t kind = in.Next(openers + 1);
  std::size_t group = 0;
  if (kind == 0 || kind == openers)
    group = OpenGroup(out, kind != 0);
  else
    out.Add(kOpeners[kind]);
  const TPiece body = kind == kBranchReset ? AddBranchReset(in, out, depth + 1)
                                           : AddAlternation(in, out, depth + 1);
  out.Add(u")");
  if (group > 0) out.GroupClosed[group - 1] = true;
  const bool lookAhead = kind == 3 || kind == 4;
  return {!lookAhead, lookAhead || body.Nullable};
}

// A backtracking-control verb, with one of two names where it takes one.
TPiece AddVerb(TChoices& in, TDiffPattern& out) {
  static constexpr std::u16string_view kVerbs[] = {
      u"(*FAIL)",   u"(*F)",       u"(*ACCEPT)", u"(*COMMIT)",   u"(*PRUNE)",
      u"(*SKIP)",   u"(*THEN)",    u"(*MARK:m)", u"(*:n)",       u"(*SKIP:m)",
      u"(*SKIP:n)", u"(*PRUNE:p)", u"(*THEN:t)", u"(*COMMIT:c)",
  };
  out.Add(kVerbs[in.Next(std::size(kVerbs))]);
  out.HasVerb = true;
  return {false, true};
}

// The groups, by number, that are closed (or still open) so far.
std::vector<std::size_t> GroupsWhere(const TDiffPattern& out, bool closed) {
  std::vector<std::size_t> groups;
  for (std::size_t g = 0; g < out.GroupClosed.size(); ++g)
    if (out.GroupClosed[g] == closed) groups.push_back(g + 1);
  return groups;
}

// "(?(cond)yes|no)": on a group opened so far (by number or, for a named
// one, by name), on being inside a call, or on a look-around.
TPiece AddConditional(TChoices& in, TDiffPattern& out, int depth) {
  const std::size_t groups = out.GroupClosed.size();
  out.Add(u"(?");
  const unsigned kind = in.Next(5);
  if (kind <= 1 && groups > 0) {
    const std::size_t g = 1 + in.Next(groups);
    const std::u16string number = NumberText(g);
    out.Add(kind == 1 && out.GroupNamed[g - 1] ? u"(<g" + number + u">)" : u"(" + number + u")");
  } else if (kind == 2) {
    out.Add(in.Next(2) ? u"(R)" : u"(R" + NumberText(1 + in.Next(groups + 1)) + u")");
  } else if (kind == 3) {
    AddLookBehind(in, out);
  } else {
    out.Add(in.Next(2) ? u"(?=" : u"(?!");
    AddClassOrLiteral(in, out);
    out.Add(u")");
  }
  bool nullable = AddSequence(in, out, depth + 1).Nullable;
  if (in.Next(2) == 1) {
    out.Add(u"|");
    nullable = AddSequence(in, out, depth + 1).Nullable || nullable;
  } else {
    nullable = true;
  }
  out.Add(u")");
  return {true, nullable};
}

// A call of a closed group in one of its spellings, or a recursion into a
// group still open (or the whole pattern) after a class atom, so that every
// nesting takes text. A called group may match the empty text, so the call
// counts as one that can.
TPiece AddCall(TChoices& in, TDiffPattern& out) {
  const std::vector<std::size_t> closed = GroupsWhere(out, true);
  if (in.Next(2) == 0 && !closed.empty()) {
    const std::size_t g = closed[in.Next(closed.size())];
    const std::u16string number = NumberText(g);
    const std::u16string name = u"g" + number;
    out.Called[g] = true;
    // The spellings by number; relative ones when the group lies within
    // the count so far (a branch reset alternative may not have reached
    // it); those by name for a named group.
    std::vector<std::u16string> spellings = {u"(?" + number + u")", u"\\g<" + number + u">",
                                             u"\\g'" + number + u"'"};
    if (g <= out.GroupCount) {
      const std::u16string back = NumberText(out.GroupCount - g + 1);
      spellings.insert(spellings.end(), {u"(?-" + back + u")", u"\\g<-" + back + u">"});
    }
    if (out.GroupNamed[g - 1])
      spellings.insert(spellings.end(),
                       {u"(?&" + name + u")", u"(?P>" + name + u")", u"\\g<" + name + u">"});
    out.Add(spellings[in.Next(spellings.size())]);
    return {true, true};
  }
  const std::vector<std::size_t> open = GroupsWhere(out, false);
  // Not a literal: extended mode would drop a space.
  AddClass(in, out);
  const std::size_t pick = in.Next(open.size() + 1);
  const std::size_t target = pick == open.size() ? 0 : open[pick];
  out.Called[target] = true;
  if (target == 0)
    out.Add(u"(?>(?R))", u"(?R)");
  else
    out.Add(u"(?" + NumberText(target) + u")");
  return {true, true};
}

// "(?(DEFINE)...)" holding a group, for later calls.
TPiece AddDefine(TChoices& in, TDiffPattern& out, int depth) {
  out.Add(u"(?(DEFINE)");
  AddGroup(in, out, depth);
  out.Add(u")");
  return {false, true};
}

// Conditionals, calls, recursion and DEFINE.
TPiece AddCallOrConditional(TChoices& in, TDiffPattern& out, int depth) {
  switch (in.Next(4)) {
    case 0:
      return AddConditional(in, out, depth);
    case 1:
      return AddDefine(in, out, depth);
    default:
      return AddCall(in, out);
  }
}

TPiece AddAtom(TChoices& in, TDiffPattern& out, int depth) {
  ++out.Atoms;
  const bool nest = depth < kMaxDepth && out.Atoms < kMaxAtoms;
  switch (in.Next(nest ? 13 : 8)) {
    case 0:
    case 1:
    case 2:
      AddClassOrLiteral(in, out);
      return {true, false};
    case 3: {
      const std::u16string_view anchor = kAnchors[in.Next(std::size(kAnchors))];
      out.Add(anchor);
      out.HasGlobalPos = out.HasGlobalPos || anchor == u"\\G";
      return {false, true};
    }
    case 4:
      AddLookBehind(in, out);
      return {false, true};
    case 5:
    case 6:
      // A reference to a group that matched the empty text is empty too.
      if (AddBackReference(in, out)) return {true, true};
      AddClassOrLiteral(in, out);
      return {true, false};
    case 7:
      return AddVerb(in, out);
    case 11:
    case 12:
      return AddCallOrConditional(in, out, depth);
    default:
      return AddGroup(in, out, depth);
  }
}

// Adds a quantifier (or none) to a piece; true when the result can match
// the empty text. A piece that can match the empty text gets "?" at most,
// since the engines part ways on iterations that match nothing.
bool AddQuantifier(TChoices& in, TDiffPattern& out, bool nullable) {
  static constexpr std::u16string_view kQuantifiers[] = {u"*",   u"+",     u"?",
                                                         u"{2}", u"{0,2}", u"{1,}"};
  static constexpr bool kAllowsNone[] = {true, false, true, false, true, false};
  const unsigned q = in.Next(16);
  if (q >= 12) return nullable;
  const std::size_t kind = nullable ? 2 : q % std::size(kQuantifiers);
  out.Add(kQuantifiers[kind]);
  if (q >= 6) out.Add(q % 2 ? u"?" : u"+");  // lazy or possessive
  return nullable || kAllowsNone[kind];
}

TPiece AddSequence(TChoices& in, TDiffPattern& out, int depth) {
  const unsigned length = 1 + in.Next(4);
  bool nullable = true;
  for (unsigned i = 0; i < length && out.Atoms < kMaxAtoms; ++i) {
    const TPiece atom = AddAtom(in, out, depth);
    const bool itemNullable = atom.Quantifiable ? AddQuantifier(in, out, atom.Nullable) : true;
    nullable = nullable && itemNullable;
  }
  return {true, nullable};
}

// An alternative, at times after an option change for the rest of the
// group (not in conditionals and branch resets, where ours takes the later
// branches into the change's scope as well).
TPiece AddAlternative(TChoices& in, TDiffPattern& out, int depth) {
  if (out.Wide && in.Next(8) == 1) out.Add(kInlineOptions[in.Next(std::size(kInlineOptions))]);
  return AddSequence(in, out, depth);
}

TPiece AddAlternation(TChoices& in, TDiffPattern& out, int depth) {
  bool nullable = AddAlternative(in, out, depth).Nullable;
  while (out.Atoms < kMaxAtoms && in.Next(4) == 1) {
    out.Add(u"|");
    nullable = AddAlternative(in, out, depth).Nullable || nullable;
  }
  return {true, nullable};
}

// The subject; without the character outside the BMP (the alphabet's last)
// when bmpOnly.
std::u16string MakeSubject(const uint8_t* p, std::size_t n, bool bmpOnly, bool wide) {
  std::u16string subject;
  const auto alphabet = Alphabet(wide);
  const std::size_t letters = alphabet.size() - (bmpOnly ? 1 : 0);
  for (std::size_t i = 0; i < n && i < kMaxSubject; ++i) subject += alphabet[p[i] % letters];
  return subject;
}

// A match as group spans: 0-based start and end per group, -1 when unset.
using TSpans = std::vector<std::pair<long, long>>;

// Groups inside a called group (every group, after a recursion of the
// whole pattern): PCRE2 may report what a call captured there.
std::vector<bool> GroupsInsideCalls(const TDiffPattern& pattern) {
  std::vector<bool> inside(pattern.GroupClosed.size() + 1, false);
  for (std::size_t g = 1; g < inside.size(); ++g) {
    inside[g] = pattern.Called[0];
    for (std::size_t outer : pattern.GroupsAround[g - 1])
      inside[g] = inside[g] || pattern.Called[outer];
  }
  return inside;
}

// The spans of masked groups are left out of the comparison.
void MaskGroups(std::vector<TSpans>& matches, const std::vector<bool>& masked) {
  for (TSpans& spans : matches)
    for (std::size_t g = 0; g < spans.size() && g < masked.size(); ++g)
      if (masked[g]) spans[g] = {-2, -2};
}

std::string Describe(const std::vector<TSpans>& matches) {
  std::string text;
  for (const TSpans& spans : matches) {
    text += "{";
    for (const auto& [start, end] : spans)
      text += " " + std::to_string(start) + "-" + std::to_string(end);
    text += " }";
  }
  return text.empty() ? "no match" : text;
}

// Does the walk stop after the match from start to end? Only after an
// empty match, where the engines resume differently: before a surrogate
// pair, and anywhere when the pattern holds "\G".
bool StopsWalk(const std::u16string& subject, long start, long end, bool hasGlobalPos) {
  if (start != end) return false;
  return hasGlobalPos || (static_cast<std::size_t>(end) < subject.size() &&
                          (subject[static_cast<std::size_t>(end)] & 0xFC00) == 0xD800);
}

std::vector<TSpans> OurMatches(TQuilRegExp& re, const std::u16string& subject, bool hasGlobalPos) {
  std::vector<TSpans> matches;
  for (bool found = re.Exec(subject); found && matches.size() < kMaxMatches;
       found = re.ExecNext()) {
    TSpans spans;
    for (int g = 0; g <= re.GetGroupCount(); ++g) {
      TGroup& group = re.Groups().GetItems(g);
      if (group.GetSuccess())
        spans.emplace_back(group.GetIndex() - 1, group.GetIndex() - 1 + group.GetLength());
      else
        spans.emplace_back(-1, -1);
    }
    matches.push_back(spans);
    if (StopsWalk(subject, spans[0].first, spans[0].second, hasGlobalPos)) break;
  }
  return matches;
}

// PCRE2's matches walked as ExecNext walks them; false when PCRE2 hit one
// of its resource limits, so there is nothing to compare.
bool Pcre2Matches(pcre2_code* code, const std::u16string& subject, bool hasGlobalPos,
                  std::vector<TSpans>& matches) {
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  pcre2_match_context* context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(context, 1000000);
  bool complete = true;
  PCRE2_SIZE start = 0;
  while (start <= subject.size() && matches.size() < kMaxMatches) {
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                               start, 0, data, context);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      complete = false;
      break;
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const uint32_t pairs = pcre2_get_ovector_count(data);
    TSpans spans;
    for (uint32_t g = 0; g < pairs; ++g) {
      if (ovector[2 * g] == PCRE2_UNSET)
        spans.emplace_back(-1, -1);
      else
        spans.emplace_back(static_cast<long>(ovector[2 * g]),
                           static_cast<long>(ovector[2 * g + 1]));
    }
    matches.push_back(spans);
    if (StopsWalk(subject, spans[0].first, spans[0].second, hasGlobalPos)) break;
    start = ovector[1] == ovector[0] ? ovector[1] + 1 : ovector[1];
  }
  pcre2_match_context_free(context);
  pcre2_match_data_free(data);
  return complete;
}

// A "(*SKIP:name)" that may find no mark where PCRE2's retry of the attempt
// differs: an anchored pattern, or a second "(*SKIP:name)"; or one that no
// mark of the pattern pairs with, inside a repeated group, where PCRE2
// retries again and again.
bool HasSkipNameRetry(const std::u16string& pattern) {
  const std::size_t first = pattern.find(u"(*SKIP:");
  if (first == std::u16string::npos) return false;
  const bool paired = pattern[first + 7] == u'm'
                          ? pattern.find(u"(*MARK:m)") != std::u16string::npos
                          : pattern.find(u"(*:n)") != std::u16string::npos;
  bool repeatedAfter = false;
  for (std::size_t i = first; i + 1 < pattern.size(); ++i)
    repeatedAfter =
        repeatedAfter || (pattern[i] == u')' && std::u16string_view(u"*+?{").find(pattern[i + 1]) !=
                                                    std::u16string_view::npos);
  return (!paired && repeatedAfter) ||
         pattern.find(u"(*SKIP:", first + 1) != std::u16string::npos ||
         pattern.find(u"\\A") != std::u16string::npos ||
         pattern.find(u'^') != std::u16string::npos || pattern.find(u"\\G") != std::u16string::npos;
}

// A verb that cuts backtracking, or "(*ACCEPT)", in a pattern with a call
// or recursion.
bool HasVerbAndCall(const TDiffPattern& pattern) {
  const std::u16string& text = pattern.Ours;
  const bool calls =
      std::find(pattern.Called.begin(), pattern.Called.end(), true) != pattern.Called.end();
  return calls && (text.find(u"(*COMMIT") != std::u16string::npos ||
                   text.find(u"(*PRUNE") != std::u16string::npos ||
                   text.find(u"(*SKIP") != std::u16string::npos ||
                   text.find(u"(*THEN") != std::u16string::npos ||
                   text.find(u"(*ACCEPT") != std::u16string::npos);
}

bool HasThenAndLookAround(const std::u16string& pattern) {
  return pattern.find(u"(*THEN") != std::u16string::npos &&
         (pattern.find(u"(?=") != std::u16string::npos ||
          pattern.find(u"(?!") != std::u16string::npos ||
          pattern.find(u"(?<=") != std::u16string::npos ||
          pattern.find(u"(?<!") != std::u16string::npos);
}

// The mark after the first match, in each engine ("" without a match or a
// mark).
std::u16string Pcre2FirstMark(pcre2_code* code, const std::u16string& subject) {
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  pcre2_match_context* context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(context, 1000000);
  std::u16string mark;
  if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data,
                  context) > 0) {
    if (PCRE2_SPTR name = pcre2_get_mark(data)) mark = reinterpret_cast<const char16_t*>(name);
  }
  pcre2_match_context_free(context);
  pcre2_match_data_free(data);
  return mark;
}

std::u16string OurFirstMark(TQuilRegExp& re, const std::u16string& subject) {
  return re.Exec(subject) ? re.GetRegMark() : std::u16string();
}

[[noreturn]] void Report(const TDiffPattern& pattern, const std::u16string& subject,
                         unsigned options, const std::string& ours, const std::string& pcre2) {
  std::fprintf(stderr,
               "difference\n  pattern  %s\n  PCRE2's  %s\n  subject  \"%s\"\n  options  %u "
               "(1 i, 2 m, 4 s, 8 x)\n  ours     %s\n  PCRE2    %s\n",
               REToUtf8(pattern.Ours).c_str(), REToUtf8(pattern.Pcre2).c_str(),
               REToUtf8(subject).c_str(), options, ours.c_str(), pcre2.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2 || size > 256) return 0;
  const unsigned options = data[0] & 0x0F;
  TChoices in(data + 1, size - 1);
  TDiffPattern pattern;
  pattern.Wide = (data[0] & 0x10) != 0;
  AddAlternation(in, pattern, 0);
  const std::u16string subject =
      MakeSubject(in.Rest(), in.Left(), pattern.HasAnyChar, pattern.Wide);
  if (HasThenAndLookAround(pattern.Ours) || HasSkipNameRetry(pattern.Ours) ||
      HasVerbAndCall(pattern))
    return 0;

  static const bool show = std::getenv("GLEANORY_DIFF_SHOW") != nullptr;
  if (show)
    std::fprintf(stderr, "case: options %u, pattern %s, PCRE2's %s, subject \"%s\"\n", options,
                 REToUtf8(pattern.Ours).c_str(), REToUtf8(pattern.Pcre2).c_str(),
                 REToUtf8(subject).c_str());

  // PCRE2's auto-possessification and start-of-match optimisations are off:
  // in 10.42 the first turns the "a*" of "a*(?:b)?+a" possessive and so
  // misses the match in "xa", the second misses the match of "(?=a)b*a" in
  // "a". Neither changes what a pattern means.
  uint32_t pcre2Options = PCRE2_UTF | PCRE2_UCP | PCRE2_NO_AUTO_POSSESS | PCRE2_NO_START_OPTIMIZE;
  if (options & 1) pcre2Options |= PCRE2_CASELESS;
  if (options & 2) pcre2Options |= PCRE2_MULTILINE;
  if (options & 4) pcre2Options |= PCRE2_DOTALL;
  if (options & 8) pcre2Options |= PCRE2_EXTENDED;
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.Pcre2.data()), pattern.Pcre2.size(),
                    pcre2Options, &error, &errorOffset, nullptr);
  if (code == nullptr) return 0;  // outside the shared syntax after all
  std::vector<TSpans> theirs;
  const bool complete = Pcre2Matches(code, subject, pattern.HasGlobalPos, theirs);
  const std::u16string theirMark =
      complete && pattern.HasVerb ? Pcre2FirstMark(code, subject) : std::u16string();
  pcre2_code_free(code);
  if (!complete) return 0;

  TQuilRegExp re;
  re.SetExpression(pattern.Ours);
  re.SetOptions(0, options & 1);
  re.SetOptions(1, options & 2);
  re.SetOptions(3, options & 4);
  re.SetOptions(4, options & 8);
  std::vector<TSpans> ours;
  try {
    ours = OurMatches(re, subject, pattern.HasGlobalPos);
  } catch (const EQuilRegExp& e) {
    if (e.Kind() == TREErrorKind::LoopOfLengthZeroCannotSpecified ||
        e.Kind() == TREErrorKind::LoopOfMatchAheadNotSpecified)
      return 0;
    Report(pattern, subject, options, std::string("error: ") + e.what(), Describe(theirs));
  }
  const std::vector<bool> masked = GroupsInsideCalls(pattern);
  MaskGroups(ours, masked);
  MaskGroups(theirs, masked);
  if (ours != theirs) Report(pattern, subject, options, Describe(ours), Describe(theirs));
  if (pattern.HasVerb) {
    const std::u16string ourMark = OurFirstMark(re, subject);
    if (ourMark != theirMark)
      Report(pattern, subject, options, "mark " + REToUtf8(ourMark), "mark " + REToUtf8(theirMark));
  }
  return 0;
}
