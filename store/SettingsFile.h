#pragma once

// The settings file: the main window's last search conditions in a small
// INI-format text file (home/db/qvd.ini), read and written key by key.
//
// Names and values are byte strings in code page 932 and are stored exactly
// as given. The file behaves as Windows profile files do where the window
// relies on it:
//   - a missing file, section or key reads as the caller's default; a key
//     that is present with nothing after "=" reads as the empty text;
//   - section and key names match without regard to ASCII letter case (a
//     name holding bytes beyond ASCII matches byte for byte);
//   - blanks and tabs around names and values are not part of them;
//   - a value comes back with at most kMaxValueBytes bytes: a longer one is
//     cut after its first 2047 bytes, as a 2048-byte read buffer holds them,
//     even where that cut falls inside a double-byte character;
//   - a write creates the file (never its folder) and the section as needed,
//     replaces an existing key's line in place, adds a new key after the
//     last line of its section, and keeps every other line (other sections,
//     comments, blank lines) as it was;
//   - lines are read up to CR LF or LF and always written back ending in CR LF.
// Only the first section of a name and the first line of a key count.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gleanory {

// The section and keys of the window's settings.
inline constexpr std::string_view kSettingsSection = "Config";
namespace settings_key {
// The keyword, trimmed; in code page 932 carrying what the code page lacks
// (UTF8ToCarriedAnsi), so that an older file of plain code page 932 reads
// as before.
inline constexpr std::string_view kWord = "Word";
inline constexpr std::string_view kSort = "Sort";            // sort position, -1 for none
inline constexpr std::string_view kSelWord = "SelWord";      // 1 OR, 0 AND
inline constexpr std::string_view kSelTime = "SelTime";      // 0 to 4
inline constexpr std::string_view kBeginTime = "BeginTime";  // "yyyy/MM/dd", with SelTime 4
inline constexpr std::string_view kEndTime = "EndTime";      // "yyyy/MM/dd", with SelTime 4
inline constexpr std::string_view kCategory = "Category";    // top-level list position
inline constexpr std::string_view kTreeList = "TreeList";    // "1"/"0" per tree node
}  // namespace settings_key

// The start of the date range when the file holds none.
inline constexpr std::string_view kDefaultBeginTime = "2004/01/01";

// home/db/qvd.ini: where the settings file lives under the folder `home`.
std::filesystem::path SettingsFilePath(const std::filesystem::path& home);

class SettingsFile {
 public:
  static constexpr std::size_t kMaxValueBytes = 2047;

  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }
  bool Exists() const;

  // The value of `key` in `section`, or `defaultValue` when the file cannot
  // be read or holds no such key.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // The value read as a decimal integer with an optional sign; a value that
  // is missing, not such a number or outside the range of int gives `defaultValue`.
  int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;

  // Sets `key` in `section` to `value`, rewriting the file in place. Throws
  // StoreError when the file cannot be written (its folder missing, no
  // right to write, disk full), and, leaving the file untouched, when a name
  // is empty or a name or the value holds a line break or a zero byte, which
  // the file's line format cannot carry (nor "=" in a key, "]" in a section).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInt(std::string_view section, std::string_view key, int value);

 private:
  std::filesystem::path path_;
};

// A date in the file's form "yyyy/MM/dd" (month and day may also have one
// digit); nullopt when the text is not such a date or no valid calendar day.
std::optional<std::chrono::year_month_day> ParseSettingsDate(std::string_view text);
// `date` as "yyyy/MM/dd".
std::string FormatSettingsDate(std::chrono::year_month_day date);

}  // namespace gleanory
