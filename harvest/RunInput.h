#pragma once

// The checks and adjustments that a front end makes to the user's input
// before it starts a run.

#include <filesystem>
#include <string>
#include <string_view>

namespace gleanory {

// The keyword as a run uses it (code page 932): blanks and control
// characters trimmed at both ends, every ideographic space made an ASCII
// blank, trimmed again. Empty means that no keyword was given.
std::string NormalizeKeyword(std::string_view keyword);

// The result file's path: ".csv" appended unless the file name's extension
// (from its last ".") is ".csv" in any letter case.
std::filesystem::path WithCsvExtension(const std::filesystem::path& path);

// Deletes an existing file at the result file's path before a run replaces
// it. False when something is there that cannot be deleted (a folder counts
// as such); `why` then says what is in the way.
bool RemoveExistingOutput(const std::filesystem::path& path, std::string& why);

}  // namespace gleanory
