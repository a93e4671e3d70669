// The compile stages one at a time: the code tree the parser builds, the
// state graph built from it and what the optimiser changes in that graph,
// printed and compared for one pattern per construct family, so that a
// fault fails at the stage that makes it.

#include <gtest/gtest.h>

#include <string>

#include "RegexStages.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {
namespace {

// One pattern under options (as RegexStages.h reads them) and the printed
// stage output expected. The text starts after a line feed, so that a raw
// string can open on a line of its own.
struct StageCase {
  const char* pattern;
  const char* options;
  const char* expected;
};

// Compares one stage's output (a member of RegexStages) for every row.
template <std::size_t N>
void ExpectStage(const StageCase (&rows)[N], std::string RegexStages::*stage) {
  for (const StageCase& row : rows) {
    SCOPED_TRACE(row.pattern);
    EXPECT_EQ(DumpStages(row.pattern, row.options).*stage, std::string(row.expected).substr(1));
  }
}

constexpr StageCase kTrees[] = {
    // Literals: a character before a quantifier stays alone; escapes,
    // quoted text and comments join the run; text is stored folded.
    {"abc*", "", R"~(
concat
  literal "ab"
  star {0,} greedy
    char 'c'
)~"},
    {"\\t\\x41\\x{3042}\\QA.B\\E(?#note)c", "", R"~(
literal "\x{9}AあA.Bc"
)~"},
    {"aB", "0", R"~(
literal "AB" /i
)~"},
    // Anchors and the items that stand for a set of characters.
    {"^\\A\\Z\\z\\b\\B\\G\\R\\X\\h\\V\\p{Lu}.", "", R"~(
concat
  ^
  \A
  \Z
  \z
  \b
  \B
  \G
  \R
  \X
  \h
  \V
  \p{Lu}
  any
)~"},
    // Classes: ranges, a leading "]", items sorted by kind, and a class of
    // one character that becomes that character.
    {"[a-cx\\d][^]a][[:^alpha:]\\d][b]", "", R"~(
concat
  class [a-cx\d]
  class [^\]a]
  class [\d[:^alpha:]]
  char 'b'
)~"},
    {"[a-c]", "0", R"~(
class [A-Ca-c] /i
)~"},
    // Alternation: one node for the whole chain, an empty last branch.
    {"a|bc|", "", R"~(
union
  char 'a'
  literal "bc"
  empty
)~"},
    // Each repetition kind: simple repetitions of one item are star,
    // plus and bound; the rest are general loops.
    {"a*b*?c*+", "", R"~(
concat
  star {0,} greedy
    char 'a'
  loop {0,} lazy
    char 'b'
  loop {0,} possessive
    char 'c'
)~"},
    {"a+b+?c++d?e??", "", R"~(
concat
  plus {1,} greedy
    char 'a'
  loop {1,} lazy
    char 'b'
  plus {1,} possessive
    char 'c'
  loop {0,1} greedy
    char 'd'
  loop {0,1} lazy
    char 'e'
)~"},
    {"a{2,3}b{2,}?c{2}+", "", R"~(
concat
  bound {2,3} greedy
    char 'a'
  loop {2,} lazy
    char 'b'
  bound {2,2} possessive
    char 'c'
)~"},
    {".*.*?.*+\\X*", "", R"~(
concat
  star {0,} any
    any
  loop {0,} lazy
    any
  star {0,} possessive
    any
  star {0,} combining
    \X
)~"},
    // Inside a capturing group "*" is a general loop; a group of one item
    // repeats as that item.
    {"(a*)(?:bc)+(?:b|cd)+", "", R"~(
concat
  group 1
    loop {0,} greedy
      char 'a'
  plus {1,} greedy
    literal "bc"
  loop {1,} greedy
    union
      char 'b'
      literal "cd"
)~"},
    // Groups: numbered in opening order, named ones too; a non-capturing
    // group has no node; a branch reset numbers each branch alike.
    {"(a)(?<n>b)(?:c)(?|(d)|(e))", "", R"~(
concat
  group 1
    char 'a'
  group 2
    char 'b'
  char 'c'
  union
    group 3
      char 'd'
    group 3
      char 'e'
)~"},
    // Back-references, by number, name and relative number; repeated, one
    // is a general loop, as its length varies.
    {"(?<n>a)\\1+\\k<n>\\g{-1}", "0", R"~(
concat
  group 1
    char 'A' /i
  loop {1,} greedy
    backref 1 /i
  backref <n> /i
  backref 1 /i
)~"},
    {"(?=a)(?!b)(?<=c)(?<!d)", "", R"~(
concat
  ahead
    char 'a'
  ahead-not
    char 'b'
  behind
    char 'c'
  behind-not
    char 'd'
)~"},
    {"(?>a|bc)d", "", R"~(
concat
  atomic
    union
      char 'a'
      literal "bc"
  char 'd'
)~"},
    // Conditionals: a group test, a look-around test with no "no" branch,
    // a call test, and DEFINE.
    {"(a)(?(1)b|c)(?(?=d)e)(?(R)f)(?(DEFINE)(?<w>g))", "", R"~(
concat
  group 1
    char 'a'
  if
    took-part 1
    branches
      char 'b'
      char 'c'
  if
    ahead
      char 'd'
    branches
      char 'e'
  if
    in-call
    branches
      char 'f'
  define
    branches
      group 2
        char 'g'
)~"},
    {"(?<w>(?(R&w)a|b)(?(R1)c))", "", R"~(
group 1
  concat
    if
      in-call <w>
      branches
        char 'a'
        char 'b'
    if
      in-call 1
      branches
        char 'c'
)~"},
    // Calls: by number, relative back and ahead, by a name defined later,
    // and of the whole pattern.
    {"(a)(?1)(?-1)(?+1)(?&n)(?<n>b)(?R)", "", R"~(
concat
  group 1
    char 'a'
  call 1
  call 1
  call 2
  call 2
  group 2
    char 'b'
  call 0
)~"},
    {"a(*PRUNE)(*SKIP:s)(*MARK:m)(*:n)(*THEN)(*COMMIT)(*ACCEPT)(*FAIL)(?!)", "", R"~(
concat
  char 'a'
  (*PRUNE)
  (*SKIP:s)
  (*MARK:m)
  (*MARK:n)
  (*THEN)
  (*COMMIT)
  (*ACCEPT)
  (*FAIL)
  (*FAIL)
)~"},
    {"(?C1)a", "", R"~(
concat
  callout 1 at 6 next 1
  char 'a'
)~"},
    // Options: "(?i)" takes the rest of its group, alternatives included;
    // "(?s:" only its own group; extended mode drops white space.
    {"a(?i)b|c", "", R"~(
concat
  char 'a'
  union
    char 'B' /i
    char 'C' /i
)~"},
    {"(?s:.).(?m)^$(?x) d e ", "", R"~(
concat
  any /s
  any
  concat
    ^ /m
    $ /m
    literal "de"
)~"},
    // Automatic callouts: one before each factor, describing the factor
    // whole when quantified and a group by its opener.
    {"ab+(c)", "7", R"~(
concat
  callout 255 at 1 next 1
  char 'a'
  concat
    callout 255 at 2 next 2
    plus {1,} greedy
      char 'b'
  concat
    callout 255 at 4 next 1
    group 1
      concat
        callout 255 at 5 next 1
        char 'c'
)~"},
    // Named groups only: "(a)" captures nothing.
    {"(a)(?<n>b)", "2", R"~(
concat
  char 'a'
  group 1
    char 'b'
)~"},
    {"\\w\\b\\s", "L", R"~(
concat
  \w /L
  \b /L
  \s /L
)~"},
};

TEST(RegexStagesTest, ParserBuildsTheCodeTree) {
  ExpectStage(kTrees, &RegexStages::Tree);
}

// State 0 is where a match begins, state 1 where it ends.
constexpr StageCase kGraphs[] = {
    // The first alternative is added last, so it is tried first.
    {"ab|c", "", R"~(
0: literal "ab" -> 1 | char 'c' -> 1
1: end
)~"},
    {"a*b+c{2,3}+", "", R"~(
0: star {0,} greedy (char 'a') -> 2
1: end
2: plus {1,} greedy (char 'b') -> 3
3: bound {2,3} possessive (char 'c') -> 1
)~"},
    // A general loop: the entry knows the end state, the exit leaves
    // before the body is tried, the end goes back to the body.
    {"(a)*b", "", R"~(
0: loop {0,} greedy #0 -> 3 [end 4]
1: end
2: char 'b' -> 1
3: loop-exit greedy #0 -> 2 [entry 0] | group-begin 1 -> 5
4: loop-end #0 -> 3
5: char 'a' -> 6
6: group-end 1 -> 4
)~"},
    {"(?=a)(?>b)", "", R"~(
0: ahead -> 3 [close 4]
1: end
2: atomic -> 5 [close 6]
3: char 'a' -> 4
4: match-end -> 2
5: char 'b' -> 6
6: match-end -> 1
)~"},
    // A look-behind knows its body's least and greatest length.
    {"(?<=ab|c)", "", R"~(
0: behind {1,2} -> 2 [close 3]
1: end
2: literal "ab" -> 3 | char 'c' -> 3
3: match-end -> 1
)~"},
    // The decision state tries the condition's end (into the yes branch)
    // first, then the yes and the no branch.
    {"(a)(?(1)b|c)", "", R"~(
0: group-begin 1 -> 3
1: end
2: if -> 5 [decide 6]
3: char 'a' -> 4
4: group-end 1 -> 2
5: took-part 1 -> 6
6: match-end -> 8 | if-branch -> 8 | if-branch -> 7
7: char 'c' -> 1
8: char 'b' -> 1
)~"},
    // A call knows where its group's body begins; DEFINE is stepped over.
    {"(?(DEFINE)(?<d>a))(?&d)", "", R"~(
0: define -> 3 [after 2]
1: end
2: call 1 -> 1 [body 5]
3: group-begin 1 -> 5
4: match-end -> 2
5: char 'a' -> 6
6: group-end 1 -> 4
)~"},
    {"a(?R)?", "", R"~(
0: char 'a' -> 2
1: end
2: loop {0,1} greedy #0 -> 3 [end 4]
3: loop-exit greedy #0 -> 1 [entry 2] | call 0 -> 4 [body 0]
4: loop-end #0 -> 3
)~"},
    // An alternation holding a (*THEN): each branch behind an empty
    // transition of its scope, and a failing one after the last.
    {"a(*THEN)b|c(*MARK:m)(*COMMIT)", "", R"~(
0: empty -> 5 [scope 0] | empty -> 2 [scope 0] | (*FAIL) -> 1 [scope 0]
1: end
2: char 'c' -> 3
3: (*MARK:m) -> 4
4: (*COMMIT) -> 1
5: char 'a' -> 6
6: (*THEN) -> 7 [scope 0]
7: char 'b' -> 1
)~"},
    // (*ACCEPT) goes straight to the end state.
    {"(a(*ACCEPT))b", "", R"~(
0: group-begin 1 -> 3
1: end
2: char 'b' -> 1
3: char 'a' -> 5
4: group-end 1 -> 2
5: (*ACCEPT) -> 1
)~"},
    {"a\\Kb(?C2)", "", R"~(
0: char 'a' -> 2
1: end
2: keep -> 3
3: char 'b' -> 4
4: callout 2 at 10 next 1 -> 1
)~"},
};

TEST(RegexStagesTest, GraphBuilderBuildsTheStateGraph) {
  ExpectStage(kGraphs, &RegexStages::Graph);
}

// What the optimiser writes into the graph: repetitions that can never
// give back usefully become possessive, and lazy repetitions of one
// character whose way on can be listed run as one step.
constexpr StageCase kOptimised[] = {
    {"a*b", "", R"~(
0: star {0,} possessive (char 'a') -> 2
1: end
2: char 'b' -> 1
)~"},
    {"a*a", "", R"~(
0: star {0,} greedy (char 'a') -> 2
1: end
2: char 'a' -> 1
)~"},
    {"a*?b", "", R"~(
0: loop {0,} lazy #0 -> 3 [end 4]
1: end
2: char 'b' -> 1
3: loop-exit lazy-run #0 -> 2 [entry 0] | char 'a' -> 4
4: loop-end #0 -> 3
)~"},
};

TEST(RegexStagesTest, OptimiserRewritesRepetitions) {
  ExpectStage(kOptimised, &RegexStages::Optimised);
}

TEST(RegexStagesTest, ASyntaxErrorStopsTheStages) {
  EXPECT_THROW(DumpStages("a(b"), EQuilRegExpCompile);
}

}  // namespace
}  // namespace gleanory::test
