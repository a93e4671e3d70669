#pragma once

// The compiler: runs the stages over a pattern in order, the parser (with
// its lexer) for the code tree, the graph builder for the state graph and
// the optimiser for the search plan, and gives the finished program.

#include <memory>
#include <string>

#include "regex/REOptions.h"
#include "regex/RESearchPlan.h"

struct TREProgram;

// The program of expression under options; raises EQuilRegExpCompile when
// the pattern cannot be read. The program never changes after.
std::shared_ptr<const TREProgram> REBuildProgram(const std::u16string& expression,
                                                 TREOptions options,
                                                 TREOptimizeOptions optimize = {});
