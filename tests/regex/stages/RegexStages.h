#pragma once

// The pattern engine's compile stages run one by one on a pattern, each
// stage's output printed: the code tree the parser builds, the state graph
// built from it, and that graph once the optimiser has been over it. For
// the stage tests and the regex_dump tool.

#include <string>
#include <string_view>

#include "regex/REOptions.h"

namespace gleanory::test {

std::u16string U16(std::string_view utf8);
std::string U8(const std::u16string& utf16);

// An option set from option indexes written as characters, as
// TQuilRegExp::SetOptions numbers them ("0" ignore case, "13" ignore case
// and single line ...), and "L" for the legacy definitions of "\w", "\d",
// "\s" and "\b".
TREOptions OptionSet(std::string_view options);

struct RegexStages {
  std::string Tree;       // REPrintCodeTree
  std::string Graph;      // REPrintGraph, as built
  std::string Optimised;  // REPrintGraph, after the optimiser
};

// Compiles pattern under options stage by stage; a syntax error raises
// EQuilRegExpCompile as compiling does.
RegexStages DumpStages(std::string_view pattern, std::string_view options = "");

}  // namespace gleanory::test
