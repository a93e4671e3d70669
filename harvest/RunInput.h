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

// Whether a run may write its result file at a path. The run writes a
// temporary file beside it and renames that over the path at its end, so
// it needs to write the folder, and it honours a file that the user has
// made read-only.
enum class OutputTarget {
  kWritable,
  kInUse,        // something that is not a file stands at the path (a folder)
  kNotWritable,  // the user may not write the file, or its folder
};

// Checks the result file's path before a run. Whether the user may write
// the file or its folder is the system's own check for the effective user;
// and since the system lets root write anything, for root a file or folder
// without any write permission bit counts as read-only as well. A folder
// that does not exist passes: the run reports it when it cannot create its
// file.
OutputTarget CheckOutputTarget(const std::filesystem::path& path);

}  // namespace gleanory
