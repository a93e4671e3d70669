#include "store/SettingsFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "store/StoreError.h"

namespace gleanory {
namespace {

using Lines = std::vector<std::string>;

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool IsAscii(std::string_view text) {
  for (unsigned char byte : text)
    if (byte >= 0x80) return false;
  return true;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match without regard to ASCII letter case. In a name with
// double-byte characters an ASCII letter byte may be a trail byte, which
// must not be folded, so such names match byte for byte.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (!IsAscii(a) || !IsAscii(b)) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The file's lines without their ends (CR LF or LF); empty when it cannot be read.
Lines ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Lines lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(bytes, start, stop - start);
    start = end + 1;
  }
  return lines;
}

// The name of a section header line "[name]"; nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view text = TrimBlanks(line);
  if (text.empty() || text.front() != '[') return std::nullopt;
  const auto close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(text.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// The key and value of a "key=value" line; nullopt for any other line.
std::optional<KeyLine> KeyOf(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

// The lines [begin, end) of a section, its header line excluded.
struct SectionRange {
  std::size_t begin;
  std::size_t end;
};

// The lines of the first section named `section`; nullopt when there is none.
std::optional<SectionRange> FindSection(const Lines& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return SectionRange{i + 1, end};
  }
  return std::nullopt;
}

// The index of the line of `key` within `range`, if any.
std::optional<std::size_t> FindKey(const Lines& lines, SectionRange range, std::string_view key) {
  for (std::size_t i = range.begin; i < range.end; ++i) {
    const auto line = KeyOf(lines[i]);
    if (line && SameName(line->key, key)) return i;
  }
  return std::nullopt;
}

void CheckWritable(std::string_view section, std::string_view key, std::string_view value,
                   const std::filesystem::path& path) {
  auto refuse = [&](const std::string& why) {
    throw StoreError("cannot write \"" + std::string(key) + "\" to the settings file " +
                     QuotedPath(path) + ": " + why);
  };
  constexpr std::string_view kLineBreakOrZero("\r\n\0", 3);
  if (section.empty() || key.empty()) refuse("a section or key name is empty");
  for (std::string_view text : {section, key, value})
    if (text.find_first_of(kLineBreakOrZero) != std::string_view::npos)
      refuse("a line break or zero byte cannot be stored");
  if (section.find(']') != std::string_view::npos) refuse("a section name cannot hold \"]\"");
  if (key.find('=') != std::string_view::npos) refuse("a key name cannot hold \"=\"");
}

void WriteLines(const std::filesystem::path& path, const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  if (!out) {
    const std::string reason = errno != 0 ? std::strerror(errno) : "the write failed";
    throw StoreError("cannot write the settings file " + QuotedPath(path) + ": " + reason);
  }
}

}  // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& home) {
  return home / "db" / "qvd.ini";
}

bool SettingsFile::Exists() const {
  std::error_code error;
  return std::filesystem::is_regular_file(path_, error);
}

std::string SettingsFile::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const {
  const Lines lines = ReadLines(path_);
  const auto range = FindSection(lines, section);
  if (!range) return std::string(defaultValue);
  const auto index = FindKey(lines, *range, key);
  if (!index) return std::string(defaultValue);
  return std::string(KeyOf(lines[*index])->value.substr(0, kMaxValueBytes));
}

int SettingsFile::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
  const std::string text = ReadString(section, key, "");
  std::string_view digits = text;
  // from_chars reads a leading minus but no plus.
  const bool plus = digits.starts_with('+');
  if (plus) digits.remove_prefix(1);
  if (plus && digits.starts_with('-')) return defaultValue;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return defaultValue;
  return value;
}

void SettingsFile::WriteString(std::string_view section, std::string_view key,
                               std::string_view value) {
  CheckWritable(section, key, value, path_);
  Lines lines = ReadLines(path_);
  const std::string keyLine = std::string(key) + "=" + std::string(value);
  const auto range = FindSection(lines, section);
  if (!range) {
    std::string header = "[";  // appended, not "[" + ...: see QuotedPath
    header.append(section).append("]");
    lines.push_back(std::move(header));
    lines.push_back(keyLine);
  } else if (const auto index = FindKey(lines, *range, key)) {
    lines[*index] = keyLine;
  } else {
    // After the section's last non-blank line, so that blank lines that
    // part it from the next section stay where they are.
    std::size_t at = range->end;
    while (at > range->begin && TrimBlanks(lines[at - 1]).empty()) --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), keyLine);
  }
  WriteLines(path_, lines);
}

void SettingsFile::WriteInt(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

std::optional<std::chrono::year_month_day> ParseSettingsDate(std::string_view text) {
  // Takes `minDigits` to `maxDigits` decimal digits off the front of the
  // text, then the "/" after them, or, for the `last` number, the text's end.
  auto number = [&text](std::size_t minDigits, std::size_t maxDigits,
                        bool last) -> std::optional<int> {
    std::size_t count = 0;
    while (count < text.size() && text[count] >= '0' && text[count] <= '9') ++count;
    if (count < minDigits || count > maxDigits) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + count, value);
    text.remove_prefix(count);
    if (last) {
      if (!text.empty()) return std::nullopt;
    } else {
      if (text.empty() || text.front() != '/') return std::nullopt;
      text.remove_prefix(1);
    }
    return value;
  };
  const auto year = number(4, 4, false);
  if (!year) return std::nullopt;
  const auto month = number(1, 2, false);
  if (!month) return std::nullopt;
  const auto day = number(1, 2, true);
  if (!day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok()) return std::nullopt;
  return date;
}

std::string FormatSettingsDate(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace gleanory
