// The compiler: the stages run one after another over a new program.

#include "regex/RECompiler.h"

#include "regex/RENFA.h"
#include "regex/REOptimizer.h"
#include "regex/REParser.h"
#include "regex/REProgram.h"

std::shared_ptr<const TREProgram> REBuildProgram(const std::u16string& expression,
                                                 TREOptions options, TREOptimizeOptions optimize) {
  auto program = std::make_shared<TREProgram>();
  program->Expression = expression;
  program->Options = options;
  program->Root = TREParser(*program).Parse();
  TRENFA(*program).Build();
  TREOptimizer(*program, optimize).Run();
  return program;
}
