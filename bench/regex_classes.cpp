// Class-heavy patterns (Unicode properties, katakana ranges, shorthand and
// POSIX classes, width and kana folding) on about 1 MB of mixed Japanese and
// English text, our engine beside PCRE2 (16-bit, UTF and UCP, interpreter, no
// JIT).
//
// Benchmarks per pattern, named <engine>/<key>:
//   ours_compiled_once/...  one TQuilRegExp compiled before the loop; Exec,
//                           then ExecNext until it fails, every match counted
//   pcre2/...               one pcre2_code compiled before the loop;
//                           pcre2_match from the end of each match, every
//                           match counted
// Where PCRE2 has no such option (ignoring width and kana), its benchmark
// runs a hand-written pattern that finds the same text; its label shows it.
// Before any timing, both engines must find the same matches (start and
// length) on every pattern they share; otherwise the program stops with the
// difference. Our benchmark of a pattern is reported as skipped, with the
// reason, when our engine refuses to compile it or finds other matches than
// PCRE2's hand-written equivalent.
// scripts/bench_regex_table.py turns the JSON output into a table.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/BenchCompare.h"
#include "bench/BenchPcre2.h"
#include "bench/BenchText.h"
#include "regex/QuilRegExpW.h"
#include "regex/REErrors.h"

namespace {

using namespace gleanory;
using bench::Match;
using bench::Pcre2Pattern;

constexpr uint32_t kPcre2Options = PCRE2_UTF | PCRE2_UCP;

// Option indexes of TQuilRegExp::SetOptions, as bits.
constexpr unsigned kIgnoreWidth = 1u << 5;
constexpr unsigned kIgnoreKana = 1u << 6;

struct ClassPattern {
  const char* key;
  std::u16string_view ours;
  unsigned options;  // bit n: SetOptions(n, true)
  // PCRE2's pattern when it must be written differently to find the same
  // text; empty when PCRE2 takes ours as it stands.
  std::u16string_view pcre2Equivalent;
};

const ClassPattern kPatterns[] = {
    // PCRE2's \p{Han} also takes characters whose script extensions name
    // Han (such as "。"); "sc:" asks for the script alone, as ours does.
    {"script.han", u"\\p{Han}+", 0, u"\\p{sc:Han}+"},
    {"script.hiragana", u"\\p{Hiragana}+", 0, u"\\p{sc:Hiragana}+"},
    {"script.katakana", u"\\p{Katakana}+", 0, u"\\p{sc:Katakana}+"},
    {"range.katakana_3", u"[ァ-ヶー]{3,}", 0, {}},
    {"shorthand.word", u"\\w+", 0, {}},
    {"shorthand.digit", u"\\d+", 0, {}},
    {"shorthand.space", u"\\s+", 0, {}},
    {"posix.alpha", u"[[:alpha:]]+", 0, {}},
    {"posix.not_alpha", u"[[:^alpha:]]+", 0, {}},
    {"category.cased_letter", u"\\p{L&}+", 0, {}},
    {"class.not_han_or_space", u"[^\\p{Han}\\s]+", 0, u"[^\\p{sc:Han}\\s]+"},
    {"fold.width_kana", u"ガイド", kIgnoreWidth | kIgnoreKana,
     u"(?:[ガが]|ｶﾞ)[イｲい](?:[ドど]|ﾄﾞ)"},
    {"fold.width", u"ABC", kIgnoreWidth, u"[AＡ][BＢ][CＣ]"},
};

std::u16string Pcre2PatternOf(const ClassPattern& p) {
  return std::u16string(p.pcre2Equivalent.empty() ? p.ours : p.pcre2Equivalent);
}

std::string OurLabel(const ClassPattern& p) {
  std::string options;
  if (p.options & kIgnoreWidth) options += ", ignore width";
  if (p.options & kIgnoreKana) options += ", ignore kana";
  const std::string pattern = REToUtf8(p.ours);
  return options.empty() ? pattern : pattern + " (" + options.substr(2) + ")";
}

std::string Pcre2Label(const ClassPattern& p) {
  const std::string pattern = REToUtf8(Pcre2PatternOf(p));
  return p.pcre2Equivalent.empty() ? pattern : pattern + " (hand-written equivalent)";
}

// Our engine with the pattern and its options, compiled.
void Prepare(TQuilRegExp& re, const ClassPattern& p) {
  re.SetExpression(std::u16string(p.ours));
  for (int index = 0; index < 8; ++index) {
    if (p.options & (1u << index)) re.SetOptions(index, true);
  }
  re.Compile();
}

std::vector<Match> Pcre2MatchesOf(const ClassPattern& p, const std::u16string& text) {
  Pcre2Pattern re(Pcre2PatternOf(p), kPcre2Options);
  return bench::Pcre2Matches(re, text);
}

// skip: why our engine's figure would mean nothing (empty when it runs).
void Ours(benchmark::State& state, const ClassPattern& p, const std::u16string* text,
          const std::string& skip) {
  state.SetLabel(OurLabel(p));
  if (!skip.empty()) {
    state.SkipWithError(skip.c_str());
    return;
  }
  TQuilRegExp re;
  Prepare(re, p);
  bench::TimeOurWalk(state, re, *text, OurLabel(p));
}

void Pcre2(benchmark::State& state, const ClassPattern& p, const std::u16string* text) {
  Pcre2Pattern re(Pcre2PatternOf(p), kPcre2Options);
  bench::TimePcre2Walk(state, re, *text, Pcre2Label(p));
}

// Checks one pattern on both engines. False when the run must stop: PCRE2
// finds nothing, or the engines differ on a pattern they share. skip
// receives why our benchmark cannot run: our engine refuses the pattern, or
// it differs from a hand-written equivalent (an option it does not apply
// yet, for instance).
bool Check(const ClassPattern& p, const std::u16string& text, std::string& skip) {
  const std::vector<Match> theirs = Pcre2MatchesOf(p, text);
  if (theirs.empty()) {
    std::fprintf(stderr, "%s: PCRE2 finds nothing; the text lacks what the pattern seeks\n", p.key);
    return false;
  }
  TQuilRegExp re;
  try {
    Prepare(re, p);
  } catch (const EQuilRegExp& e) {
    skip = "our engine refuses the pattern: " + std::string(e.what());
  }
  if (skip.empty()) {
    const std::string difference =
        bench::FirstDifference(bench::OurMatches(re, text), theirs, text);
    if (!difference.empty() && p.pcre2Equivalent.empty()) {
      std::fprintf(stderr, "%s: the engines differ on %s: %s\n", p.key, OurLabel(p).c_str(),
                   difference.c_str());
      return false;
    }
    if (!difference.empty()) skip = "our engine differs from the equivalent: " + difference;
  }
  if (!skip.empty()) std::fprintf(stderr, "%s: skipped; %s\n", p.key, skip.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  static const std::u16string text = bench::MixedJapaneseEnglishText();
  std::fprintf(stderr, "text: %zu UTF-16 units\n", text.size());

  if (!bench::RegisterCompared(kPatterns, text, Check, Ours, Pcre2)) return 1;
  return bench::RunBenchmarks(argc, argv);
}
