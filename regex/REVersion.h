#pragma once

// The version of the pattern engine, major.minor.patch. It moves on its own
// schedule, apart from the program's: a change to the syntax the engine
// accepts or to what a pattern matches raises it.

namespace gleanory {

inline constexpr char kRegexEngineVersion[] = "0.1.0";

}  // namespace gleanory
