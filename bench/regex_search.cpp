// General searches on about 1 MB of mixed Japanese and English text: single
// literals, alternations of literals, bounded classes, script runs, lazy
// quoted strings, line scans, backtracking alternations, word boundaries,
// back-references and look-behind. Our engine beside PCRE2 (16-bit, UTF and
// UCP), run by its interpreter and by its JIT.
//
// Benchmarks per pattern, named <engine>/<key>:
//   ours_compiled_once/...  one TQuilRegExp compiled before the loop; Exec,
//                           then ExecNext until it fails, every match counted
//   pcre2/...               one pcre2_code compiled before the loop;
//                           pcre2_match from the end of each match, every
//                           match counted
//   pcre2_jit/...           the same with the pattern JIT-compiled
// Before any timing, all three must find the same matches (start and
// length) on every pattern; otherwise the program stops with the
// difference. scripts/bench_regex_table.py turns the JSON output into a
// table.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchCompare.h"
#include "bench/BenchPcre2.h"
#include "bench/BenchText.h"
#include "regex/QuilRegExpW.h"
#include "regex/REErrors.h"

namespace {

using namespace gleanory;
using bench::Match;
using bench::Pcre2Matcher;
using bench::Pcre2Pattern;

// Option indexes of TQuilRegExp::SetOptions, as bits.
constexpr unsigned kIgnoreCase = 1u << 0;
constexpr unsigned kMultiLine = 1u << 1;

struct SearchPattern {
  const char* key;
  std::u16string_view ours;
  unsigned options;  // bit n: SetOptions(n, true)
  // PCRE2's spelling when it differs; empty when PCRE2 takes ours as it
  // stands.
  std::u16string_view pcre2Spelling;
};

// "(*ANYCRLF)" makes PCRE2's "." and "$" stop at a carriage return as ours
// do; PCRE2's \p{Han} also takes characters whose script extensions name Han
// (such as "。"), "sc:" asks for the script alone, as ours does.
const SearchPattern kPatterns[] = {
    {"literal.ascii", u"Windows", 0, {}},
    {"literal.japanese", u"ダウンロード", 0, {}},
    {"literal.japanese_long", u"ありがとうございます", 0, {}},
    {"literal.ignore_case", u"windows", kIgnoreCase, {}},
    {"alternation.five", u"Windows|Excel|iPhone|update|error", 0, {}},
    {"alternation.five_ignore_case", u"windows|EXCEL|iphone|Update|ERROR", kIgnoreCase, {}},
    {"alternation.japanese", u"パソコン|メール|データ|プリンター|ルーター|バッテリー", 0, {}},
    {"bounds.year", u"\\d{4}年", 0, {}},
    {"bounds.grouped_number", u"[0-9]{1,3}(?:,[0-9]{3})+", 0, {}},
    {"bounds.phone", u"\\d{3,4}-\\d{3}-\\d{3,4}", 0, {}},
    {"bounds.identifier_call", u"[A-Za-z_][A-Za-z0-9_]*\\s?\\(", 0, {}},
    {"script.han", u"\\p{Han}+", 0, u"\\p{sc:Han}+"},
    {"script.katakana_run", u"[ァ-ヶー]+", 0, {}},
    {"lazy.corner_quotes", u"「.*?」", 0, u"(*ANYCRLF)「.*?」"},
    {"lazy.parentheses", u"\\(.*?\\)", 0, u"(*ANYCRLF)\\(.*?\\)"},
    {"lines.word", u"^.*error.*$", kMultiLine, u"(*ANYCRLF)^.*error.*$"},
    {"backtrack.alternation", u"(?:e|r|er)+o", 0, {}},
    {"backtrack.letters_digit", u"(?:[a-z]|[a-z]{2})+\\d", 0, {}},
    {"word.literal", u"\\bfile\\b", 0, {}},
    {"word.capitalised", u"\\b[A-Z][a-z]+\\b", 0, {}},
    {"backref.repeated_word", u"\\b(\\w+)\\s+\\1\\b", 0, {}},
    {"backref.doubled_letter", u"([a-z])\\1", 0, {}},
    {"lookbehind.quoted", u"(?<=「)[^」]+", 0, {}},
    {"lookbehind.negative", u"(?<![A-Za-z])OK", 0, {}},
};

uint32_t Pcre2OptionsOf(const SearchPattern& p) {
  uint32_t options = PCRE2_UTF | PCRE2_UCP;
  if (p.options & kIgnoreCase) options |= PCRE2_CASELESS;
  if (p.options & kMultiLine) options |= PCRE2_MULTILINE;
  return options;
}

std::u16string Pcre2PatternOf(const SearchPattern& p) {
  return std::u16string(p.pcre2Spelling.empty() ? p.ours : p.pcre2Spelling);
}

std::string OurLabel(const SearchPattern& p) {
  std::string options;
  if (p.options & kIgnoreCase) options += ", ignore case";
  if (p.options & kMultiLine) options += ", multi-line";
  const std::string pattern = REToUtf8(p.ours);
  return options.empty() ? pattern : pattern + " (" + options.substr(2) + ")";
}

std::string Pcre2Label(const SearchPattern& p) {
  return REToUtf8(Pcre2PatternOf(p));
}

// Our engine with the pattern and its options, compiled.
void Prepare(TQuilRegExp& re, const SearchPattern& p) {
  re.SetExpression(std::u16string(p.ours));
  for (int index = 0; index < 8; ++index) {
    if (p.options & (1u << index)) re.SetOptions(index, true);
  }
  re.Compile();
}

void Ours(benchmark::State& state, const SearchPattern& p, const std::u16string* text,
          const std::string&) {
  TQuilRegExp re;
  Prepare(re, p);
  bench::TimeOurWalk(state, re, *text, OurLabel(p));
}

void Pcre2(benchmark::State& state, const SearchPattern& p, const std::u16string* text) {
  Pcre2Pattern re(Pcre2PatternOf(p), Pcre2OptionsOf(p));
  bench::TimePcre2Walk(state, re, *text, Pcre2Label(p));
}

void Pcre2Jit(benchmark::State& state, const SearchPattern& p, const std::u16string* text) {
  Pcre2Pattern re(Pcre2PatternOf(p), Pcre2OptionsOf(p), Pcre2Matcher::Jit);
  bench::TimePcre2Walk(state, re, *text, Pcre2Label(p));
}

// All three must find the same, non-empty list of matches; false, after
// printing the difference, when they do not. Nothing is skipped.
bool Check(const SearchPattern& p, const std::u16string& text, std::string&) {
  Pcre2Pattern interpreter(Pcre2PatternOf(p), Pcre2OptionsOf(p));
  const std::vector<Match> theirs = bench::Pcre2Matches(interpreter, text);
  if (theirs.empty()) {
    std::fprintf(stderr, "%s: PCRE2 finds nothing; the text lacks what the pattern seeks\n", p.key);
    return false;
  }
  Pcre2Pattern jit(Pcre2PatternOf(p), Pcre2OptionsOf(p), Pcre2Matcher::Jit);
  std::string difference = bench::FirstDifference(bench::Pcre2Matches(jit, text), theirs, text);
  if (!difference.empty()) {
    std::fprintf(stderr, "%s: PCRE2's JIT differs from its interpreter: %s\n", p.key,
                 difference.c_str());
    return false;
  }
  TQuilRegExp re;
  try {
    Prepare(re, p);
  } catch (const EQuilRegExp& e) {
    std::fprintf(stderr, "%s: our engine refuses %s: %s\n", p.key, OurLabel(p).c_str(), e.what());
    return false;
  }
  difference = bench::FirstDifference(bench::OurMatches(re, text), theirs, text);
  if (!difference.empty()) {
    std::fprintf(stderr, "%s: the engines differ on %s: %s\n", p.key, OurLabel(p).c_str(),
                 difference.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  static const std::u16string text = bench::MixedJapaneseEnglishText();
  std::fprintf(stderr, "text: %zu UTF-16 units\n", text.size());

  if (!bench::RegisterCompared(kPatterns, text, Check, Ours, Pcre2, Pcre2Jit)) return 1;
  return bench::RunBenchmarks(argc, argv);
}
