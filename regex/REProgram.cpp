// The program's own parts: building and freeing the code tree it owns.

#include "regex/REProgram.h"

#include "regex/REBinCode.h"

TREProgram::TREProgram() = default;

TREProgram::~TREProgram() = default;
