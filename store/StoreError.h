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

// A file name as error messages show it: in double quotes.
inline std::string QuotedPath(const std::filesystem::path& path) {
  return "\"" + path.string() + "\"";
}

}  // namespace gleanory
