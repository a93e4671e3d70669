#include "harvest/RunInput.h"

#include <system_error>

#include "site/TextOps.h"

namespace gleanory {

std::string NormalizeKeyword(std::string_view keyword) {
  static constexpr std::string_view kIdeographicSpace = "\x81\x40";
  return Trim(ReplaceAllIgnoreCase(Trim(keyword), kIdeographicSpace, " "));
}

std::filesystem::path WithCsvExtension(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && ReplaceAllIgnoreCase(name.substr(dot), ".csv", "").empty())
    return path;
  std::filesystem::path extended = path;
  extended += ".csv";
  return extended;
}

bool RemoveExistingOutput(const std::filesystem::path& path, std::string& why) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (!std::filesystem::exists(status)) return true;
  if (std::filesystem::is_directory(status)) {
    why = path.string() + " is a folder";
    return false;
  }
  if (std::filesystem::remove(path, error) && !error) return true;
  why = path.string() + ": " + error.message();
  return false;
}

}  // namespace gleanory
