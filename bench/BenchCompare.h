#pragma once

// Comparing our engine with PCRE2 before timing them: every match (start
// and length) each engine finds, as Exec and ExecNext walk them, and the
// first difference between two such lists; the figures a benchmark of a
// walk reports; and the registration and run shared by the benchmark
// programs.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench/BenchPcre2.h"
#include "regex/QuilRegExpW.h"
#include "regex/REErrors.h"

namespace gleanory::bench {

using Match = std::pair<std::size_t, std::size_t>;  // 0-based start, length

inline std::vector<Match> OurMatches(TQuilRegExp& re, const std::u16string& text) {
  std::vector<Match> matches;
  for (bool found = re.Exec(text); found; found = re.ExecNext()) {
    TGroup& whole = re.Groups().GetItems(0);
    matches.emplace_back(whole.GetIndex() - 1, whole.GetLength());
  }
  return matches;
}

inline std::vector<Match> Pcre2Matches(Pcre2Pattern& re, const std::u16string& text) {
  std::vector<Match> matches;
  re.EachMatch(text,
               [&](std::size_t start, std::size_t length) { matches.emplace_back(start, length); });
  return matches;
}

// The first difference between the matches of both engines, or empty.
inline std::string FirstDifference(const std::vector<Match>& ours, const std::vector<Match>& theirs,
                                   const std::u16string& text) {
  for (std::size_t i = 0; i < ours.size() || i < theirs.size(); ++i) {
    if (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) continue;
    auto show = [&](const std::vector<Match>& m) {
      return i < m.size() ? REToUtf8(text.substr(m[i].first, m[i].second)) + " at " +
                                std::to_string(m[i].first)
                          : std::string("(none)");
    };
    return "ours " + std::to_string(ours.size()) + " matches, PCRE2 " +
           std::to_string(theirs.size()) + "; first difference at match " + std::to_string(i + 1) +
           ": ours " + show(ours) + ", PCRE2 " + show(theirs);
  }
  return {};
}

// Label, bytes of text processed and the match count of a benchmark.
inline void ReportRun(benchmark::State& state, const std::string& label, const std::u16string& text,
                      std::size_t matches) {
  state.SetLabel(label);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size() * sizeof(char16_t)));
  state.counters["matches"] = static_cast<double>(matches);
}

// Times the Exec / ExecNext walk of a compiled pattern over text, counting
// every match.
inline void TimeOurWalk(benchmark::State& state, TQuilRegExp& re, const std::u16string& text,
                        const std::string& label) {
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (bool found = re.Exec(text); found; found = re.ExecNext()) ++matches;
  }
  ReportRun(state, label, text, matches);
}

// Times PCRE2's walk of the same text, each search from the end of the
// match before.
inline void TimePcre2Walk(benchmark::State& state, Pcre2Pattern& re, const std::u16string& text,
                          const std::string& label) {
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    re.EachMatch(text, [&](std::size_t, std::size_t) { ++matches; });
  }
  ReportRun(state, label, text, matches);
}

// Checks every pattern of a table on text, then registers "ours_compiled_once/"
// and "pcre2/" benchmarks for it, and "pcre2_jit/" ones when theirsJit is
// given. check(pattern, text, skip) is false when the engines disagree (the
// program then stops) and may name, in skip, why our engine sits the pattern
// out.
template <typename Pattern, std::size_t N, typename Check, typename Ours, typename Theirs,
          typename TheirsJit = std::nullptr_t>
bool RegisterCompared(const Pattern (&patterns)[N], const std::u16string& text, Check check,
                      Ours ours, Theirs theirs, TheirsJit theirsJit = nullptr) {
  try {
    for (const Pattern& p : patterns) {
      std::string skip;
      if (!check(p, text, skip)) return false;
      benchmark::RegisterBenchmark((std::string("ours_compiled_once/") + p.key).c_str(), ours, p,
                                   &text, skip);
      benchmark::RegisterBenchmark((std::string("pcre2/") + p.key).c_str(), theirs, p, &text);
      if constexpr (!std::is_null_pointer_v<TheirsJit>) {
        benchmark::RegisterBenchmark((std::string("pcre2_jit/") + p.key).c_str(), theirsJit, p,
                                     &text);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "checking the patterns failed: %s\n", e.what());
    return false;
  }
  return true;
}

// Runs the registered benchmarks under the command line's options.
inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace gleanory::bench
