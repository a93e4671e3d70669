// Runs the compile stages one by one and prints what each gives
// (RegexStages.h).

#include "RegexStages.h"

#include <unicode/unistr.h>

#include "regex/QuilRegExpW.h"
#include "regex/RENFA.h"
#include "regex/REOptimizer.h"
#include "regex/REParser.h"
#include "regex/REPrintCode.h"
#include "regex/REPrintGraph.h"
#include "regex/REProgram.h"

namespace gleanory::test {

std::u16string U16(std::string_view utf8) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // length() counts UTF-16 code units, so the copy is exact, embedded NULs included.
  return std::u16string(text.getBuffer(), text.getBuffer() + text.length());
}

std::string U8(const std::u16string& utf16) {
  std::string out;
  icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(out);
  return out;
}

TREOptions OptionSet(std::string_view options) {
  TQuilRegExp regExp;
  // 'L' turns on the legacy character classes; any other character c sets option c − '0', so
  // '0'…'9' give options 0 to 9.
  for (char index : options) {
    if (index == 'L') {
      regExp.SetDefineCharClassLegacy(true);
    } else {
      regExp.SetOptions(index - '0', true);
    }
  }
  return regExp.GetOptionSet();
}

RegexStages DumpStages(std::string_view pattern, std::string_view options) {
  // The steps of REBuildProgram, with a print after each.
  TREProgram program;
  program.Expression = U16(pattern);
  program.Options = OptionSet(options);
  RegexStages stages;
  // Parse fills Root and MarkNames in program, and each later stage reads what the stage before
  // wrote there, so the order cannot change.
  program.Root = TREParser(program).Parse();
  stages.Tree = REPrintCodeTree(program.Root, program.MarkNames);
  // Build turns the tree in Root into program.States.
  TRENFA(program).Build();
  stages.Graph = REPrintGraph(program.States, program.MarkNames);
  // The optimiser rewrites States in place, which is why Graph is printed first and the same
  // States are printed again afterwards.
  TREOptimizer(program, {}).Run();
  stages.Optimised = REPrintGraph(program.States, program.MarkNames);
  return stages;
}

}  // namespace gleanory::test
