#include "regex/REMatchEngine.h"

// Automatic possessive repetitions are not made yet: every repetition
// keeps the kind it was written with.
void TREMatchEngine::OptimizeLoop() {}
