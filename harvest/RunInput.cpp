#include "harvest/RunInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "site/TextOps.h"

namespace gleanory {
namespace {

// The system's check for the effective user, and no file or folder without
// any write permission bit, even for root.
bool MayWrite(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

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

OutputTarget CheckOutputTarget(const std::filesystem::path& path) {
  const std::filesystem::path absolute = std::filesystem::absolute(path);
  const std::filesystem::path folder = absolute.parent_path();
  struct stat target {};
  const bool exists = lstat(absolute.c_str(), &target) == 0;
  if (exists && S_ISDIR(target.st_mode)) return OutputTarget::kInUse;
  struct stat folderStatus {};
  if (stat(folder.c_str(), &folderStatus) != 0) return OutputTarget::kWritable;
  if (!MayWrite(folder)) return OutputTarget::kNotWritable;
  if (!exists) return OutputTarget::kWritable;
  if (!S_ISLNK(target.st_mode) && !MayWrite(absolute)) return OutputTarget::kNotWritable;
  // In a folder with the sticky bit (such as /tmp) only the owner of a file
  // or of the folder may replace it.
  const uid_t user = geteuid();
  if ((folderStatus.st_mode & S_ISVTX) != 0 && user != 0 && target.st_uid != user &&
      folderStatus.st_uid != user)
    return OutputTarget::kNotWritable;
  return OutputTarget::kWritable;
}

}  // namespace gleanory
