#pragma once

// Helpers for the pattern engine's tests: UTF-8 <-> UTF-16 and a compact
// listing of every match a search finds.

#include <string>
#include <string_view>

#include "regex/QuilRegExpW.h"

namespace gleanory::test {

std::u16string U16(std::string_view utf8);
std::string U8(const std::u16string& utf16);

// Every match of Exec followed by ExecNext, as "index:text" joined by "|";
// options lists option indexes as characters ("0" ignore case, "13"
// ignore case and single line ...; "L" the legacy definitions of "\w", "\d",
// "\s" and "\b").
std::string AllMatches(std::string_view pattern, std::string_view subject,
                       std::string_view options = "");

// The message of the exception that compiling pattern raises, or "" when
// it compiles.
std::string CompileError(std::string_view pattern);

}  // namespace gleanory::test
