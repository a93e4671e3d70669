#pragma once

// Helpers for the pattern engine's tests: a compact listing of every match
// a search finds (UTF-8 <-> UTF-16 and option sets come from
// RegexStages.h).

#include <ostream>
#include <string>
#include <string_view>

#include "RegexStages.h"
#include "regex/QuilRegExpW.h"

namespace gleanory::test {

// Every match of Exec followed by ExecNext, as "index:text" joined by "|";
// options lists option indexes as characters ("0" ignore case, "13"
// ignore case and single line ...; "L" the legacy definitions of "\w", "\d",
// "\s" and "\b").
std::string AllMatches(std::string_view pattern, std::string_view subject,
                       std::string_view options = "");

// The same listing from PCRE2-16 (UTF, UCP) as the reference; options may
// hold "0" (ignore case), "1" (multi-line) and "3" (single line).
std::string Pcre2AllMatches(std::string_view pattern, std::string_view subject,
                            std::string_view options = "");

// One row of a match table: every match of pattern on subject under
// options, as AllMatches lists them.
struct MatchCase {
  const char* pattern;
  const char* options;  // option indexes, "L" for the legacy classes
  const char* subject;
  const char* matches;  // "index:text|..."
};

// Checks every row of a table, each under its own trace.
void ExpectMatches(const MatchCase* begin, const MatchCase* end);

// The message of the exception that compiling pattern raises, or "" when
// it compiles.
std::string CompileError(std::string_view pattern);

// Why and where compiling a pattern fails: the error's kind and position
// (TREErrorKind::None and -1 when it compiles).
struct CompileFailure {
  TREErrorKind Kind = TREErrorKind::None;
  int Position = -1;
  friend bool operator==(const CompileFailure&, const CompileFailure&) = default;
};
void PrintTo(const CompileFailure& failure, std::ostream* out);
CompileFailure CompileFailureOf(std::string_view pattern);

// One row of an error table: the pattern, the kind of its compile error
// and the position the error was found after.
struct ErrorCase {
  const char* pattern;
  TREErrorKind kind;
  int position;
};

// Checks every row of an error table, each under its own trace.
void ExpectCompileErrors(const ErrorCase* begin, const ErrorCase* end);

}  // namespace gleanory::test
