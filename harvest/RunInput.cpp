#include "harvest/RunInput.h"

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

}  // namespace gleanory
