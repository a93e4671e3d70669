// regex_dump: prints what the pattern engine's compile stages make of a
// pattern: the code tree, the state graph, and the graph after the
// optimiser when it changed anything. A debugging aid, built with the
// tests.
//
//   regex_dump [-i] [-m] [-n] [-s] [-x] [-w] [-k] [-c] [-L] PATTERN
//
// The flags set ignore case, multi-line, named groups only, single line,
// extended, ignore width, ignore kana, automatic callouts and the legacy
// "\w", "\d", "\s" and "\b".

#include <cstdio>
#include <string>
#include <string_view>

#include "RegexStages.h"
#include "regex/QuilRegExpW.h"

namespace {

int Usage() {
  std::fputs("usage: regex_dump [-i] [-m] [-n] [-s] [-x] [-w] [-k] [-c] [-L] PATTERN\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Each flag letter and the option index it stands for.
  static constexpr std::string_view kFlags = "imnsxwkc";
  std::string options;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-' && argv[arg][1] != '\0'; ++arg) {
    const std::string_view flag = argv[arg] + 1;
    if (flag == "L") {
      options += 'L';
    } else if (flag.size() == 1 && kFlags.find(flag[0]) != std::string_view::npos) {
      options += static_cast<char>('0' + kFlags.find(flag[0]));
    } else {
      return Usage();
    }
  }
  if (arg + 1 != argc) return Usage();
  try {
    const gleanory::test::RegexStages stages = gleanory::test::DumpStages(argv[arg], options);
    std::printf("tree:\n%s\ngraph:\n%s", stages.Tree.c_str(), stages.Graph.c_str());
    if (stages.Optimised == stages.Graph) {
      std::printf("\n(the optimiser changed no transition)\n");
    } else {
      std::printf("\ngraph after the optimiser:\n%s", stages.Optimised.c_str());
    }
  } catch (const EQuilRegExp& error) {
    std::fprintf(stderr, "regex_dump: %s\n", error.what());
    return 1;
  }
  return 0;
}
