// Runs the compile stages one by one and prints what each gives
// (RegexStages.h).

#include "RegexStages.h"

#include <unicode/unistr.h>

#include "regex/QuilRegExpW.h"
#include "regex/REMatchEngine.h"
#include "regex/RENFA.h"
#include "regex/REParser.h"
#include "regex/REPrintCode.h"
#include "regex/REPrintGraph.h"

// Reaches the stage outputs that a compile keeps inside the engine object.
struct TREStageDump {
  static gleanory::test::RegexStages Run(TQuilRegExp& re) {
    gleanory::test::RegexStages stages;
    const TRECode* root = TREParser(re).Parse();
    stages.Tree = REPrintCodeTree(root, re.FMarkNames);
    TRENFA(re).Build(root);
    stages.Graph = REPrintGraph(*re.FStateList, re.FMarkNames);
    re.FMatchEngine->Prepare();
    stages.Optimised = REPrintGraph(*re.FStateList, re.FMarkNames);
    return stages;
  }
};

namespace gleanory::test {

std::u16string U16(std::string_view utf8) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return std::u16string(text.getBuffer(), text.getBuffer() + text.length());
}

std::string U8(const std::u16string& utf16) {
  std::string out;
  icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(out);
  return out;
}

TREOptions OptionSet(std::string_view options) {
  TQuilRegExp regExp;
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
  TQuilRegExp regExp;
  regExp.SetExpression(U16(pattern));
  regExp.SetOptionSet(OptionSet(options));
  return TREStageDump::Run(regExp);
}

}  // namespace gleanory::test
