// Back-references, look-around and word boundaries, and Replace, on about
// 1 MB of mixed Japanese and English text: our engine beside PCRE2 (16-bit,
// UTF and UCP, interpreter, no JIT).
//
// Benchmarks, named <engine>/<key>:
//   ours_compiled_once/...  one TQuilRegExp compiled before the loop; Exec,
//                           then ExecNext until it fails (or one Replace
//                           over the text), every match counted
//   pcre2/...               one pcre2_code compiled before the loop;
//                           pcre2_match from the end of each match (or one
//                           global pcre2_substitute over the text)
// Before any timing, both engines must find the same matches (start and
// length), and Replace must give the same text as pcre2_substitute;
// otherwise the program stops with the difference. Our benchmark of a
// pattern our engine refuses to compile is reported as skipped, with the
// reason. scripts/bench_regex_table.py turns the JSON output into a table.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <exception>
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
using bench::Pcre2Pattern;
using bench::ReportRun;

constexpr uint32_t kPcre2Options = PCRE2_UTF | PCRE2_UCP;

struct ExtendedPattern {
  const char* key;
  std::u16string_view ours;
  // PCRE2's spelling when it differs; empty when PCRE2 takes ours as it
  // stands.
  std::u16string_view pcre2Spelling;
};

const ExtendedPattern kPatterns[] = {
    // PCRE2's \p{Hiragana} also takes "ー" (its script extensions name
    // Hiragana); "sc:" asks for the script alone, as ours does.
    {"backref.doubled_hiragana", u"(\\p{Hiragana})\\1", u"(\\p{sc:Hiragana})\\1"},
    {"backref.repeated_word", u"\\b(\\w+)\\s+\\1\\b", {}},
    {"boundary.word", u"\\b\\w+\\b", {}},
    {"lookbehind.quoted", u"(?<=「)[^」]+", {}},
    {"lookaround.four_digits", u"(?<![0-9])\\d{4}(?![0-9])", {}},
};

// Replace's template and pcre2_substitute's replacement text.
constexpr std::u16string_view kReplacePattern = u"\\d+";
constexpr std::u16string_view kReplacement = u"<$0>";

std::u16string Pcre2PatternOf(const ExtendedPattern& p) {
  return std::u16string(p.pcre2Spelling.empty() ? p.ours : p.pcre2Spelling);
}

void Ours(benchmark::State& state, const ExtendedPattern& p, const std::u16string* text,
          const std::string& skip) {
  const std::string label = REToUtf8(p.ours);
  if (!skip.empty()) {
    state.SetLabel(label);
    state.SkipWithError(skip.c_str());
    return;
  }
  TQuilRegExp re;
  re.SetExpression(std::u16string(p.ours));
  re.Compile();
  bench::TimeOurWalk(state, re, *text, label);
}

void Pcre2(benchmark::State& state, const ExtendedPattern& p, const std::u16string* text) {
  Pcre2Pattern re(Pcre2PatternOf(p), kPcre2Options);
  bench::TimePcre2Walk(state, re, *text, REToUtf8(Pcre2PatternOf(p)));
}

// Checks one pattern on both engines. False when the run must stop: PCRE2
// finds nothing, or the engines differ. skip receives why our benchmark
// cannot run: our engine refuses the pattern.
bool Check(const ExtendedPattern& p, const std::u16string& text, std::string& skip) {
  Pcre2Pattern pcre2(Pcre2PatternOf(p), kPcre2Options);
  const std::vector<Match> theirs = bench::Pcre2Matches(pcre2, text);
  if (theirs.empty()) {
    std::fprintf(stderr, "%s: PCRE2 finds nothing; the text lacks what the pattern seeks\n", p.key);
    return false;
  }
  TQuilRegExp re;
  try {
    re.SetExpression(std::u16string(p.ours));
    re.Compile();
  } catch (const EQuilRegExp& e) {
    skip = "our engine refuses the pattern: " + std::string(e.what());
    std::fprintf(stderr, "%s: skipped; %s\n", p.key, skip.c_str());
    return true;
  }
  const std::string difference = bench::FirstDifference(bench::OurMatches(re, text), theirs, text);
  if (difference.empty()) return true;
  std::fprintf(stderr, "%s: the engines differ: %s\n", p.key, difference.c_str());
  return false;
}

// pcre2_substitute over the whole text into a buffer sized once.
class Pcre2Substitution {
 public:
  Pcre2Substitution() : FPattern(std::u16string(kReplacePattern), kPcre2Options) {}

  const std::u16string& Run(const std::u16string& text) {
    PCRE2_SIZE length = FOutput.size();
    int rc = Substitute(text, length);
    if (rc == PCRE2_ERROR_NOMEMORY) {
      FOutput.resize(length);
      rc = Substitute(text, length);
    }
    if (rc < 0) throw std::runtime_error("pcre2_substitute error " + std::to_string(rc));
    FResult.assign(FOutput.data(), length);
    return FResult;
  }

 private:
  int Substitute(const std::u16string& text, PCRE2_SIZE& length) {
    return pcre2_substitute(FPattern.Code(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                            0, PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr,
                            nullptr, reinterpret_cast<PCRE2_SPTR>(kReplacement.data()),
                            kReplacement.size(), reinterpret_cast<PCRE2_UCHAR*>(FOutput.data()),
                            &length);
  }

  Pcre2Pattern FPattern;
  std::u16string FOutput;
  std::u16string FResult;
};

void OursReplace(benchmark::State& state, const std::u16string* text) {
  TQuilRegExp re;
  re.SetExpression(std::u16string(kReplacePattern));
  re.Compile();
  std::size_t length = 0;
  for (auto _ : state) length = re.Replace(*text, std::u16string(kReplacement)).size();
  ReportRun(state, "Replace " + REToUtf8(kReplacePattern) + " by " + REToUtf8(kReplacement), *text,
            length);
  state.counters.erase("matches");
  state.counters["result_units"] = static_cast<double>(length);
}

void Pcre2Replace(benchmark::State& state, const std::u16string* text) {
  Pcre2Substitution substitution;
  std::size_t length = 0;
  for (auto _ : state) length = substitution.Run(*text).size();
  ReportRun(state,
            "pcre2_substitute " + REToUtf8(kReplacePattern) + " by " + REToUtf8(kReplacement),
            *text, length);
  state.counters.erase("matches");
  state.counters["result_units"] = static_cast<double>(length);
}

bool CheckReplace(const std::u16string& text) {
  try {
    TQuilRegExp re;
    re.SetExpression(std::u16string(kReplacePattern));
    const std::u16string ours = re.Replace(text, std::u16string(kReplacement));
    Pcre2Substitution substitution;
    const std::u16string& theirs = substitution.Run(text);
    if (ours == theirs && ours != text) return true;
    std::fprintf(stderr, "replace: the results differ (ours %zu units, PCRE2 %zu)\n", ours.size(),
                 theirs.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "checking Replace failed: %s\n", e.what());
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  static const std::u16string text = bench::MixedJapaneseEnglishText();
  std::fprintf(stderr, "text: %zu UTF-16 units\n", text.size());

  if (!bench::RegisterCompared(kPatterns, text, Check, Ours, Pcre2)) return 1;
  if (!CheckReplace(text)) return 1;
  benchmark::RegisterBenchmark("ours_compiled_once/replace.digits", OursReplace, &text);
  benchmark::RegisterBenchmark("pcre2/replace.digits", Pcre2Replace, &text);
  return bench::RunBenchmarks(argc, argv);
}
