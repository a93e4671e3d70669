#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace gleanory {

// A failure of the local store. The message names the file concerned and,
// where the user can do something about it, says what.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file name as error messages show it: in double quotes. Built by
// appending: GCC 12 at -O3 warns falsely (-Wrestrict) about the insertion
// that `"\"" + path.string()` makes at the front of the temporary string.
inline std::string QuotedPath(const std::filesystem::path& path) {
  std::string quoted;
  quoted.reserve(path.native().size() + 2);
  quoted += '"';
  quoted += path.native();
  quoted += '"';
  return quoted;
}

}  // namespace gleanory
