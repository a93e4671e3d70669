#pragma once

// The command line of `gleanory`, parsed into one command.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace gleanory::cli {

// A command line that cannot be run as given; the message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HelpCommand {};

struct VersionCommand {};

struct HarvestCommand {
  std::string keyword;  // UTF-8, as given
  bool matchAny = false;
  int sort = 0;       // 0..10
  int timeRange = 1;  // 1 any, 2 24h, 3 3d, 4 7d, 5 range
  std::chrono::year_month_day from{};
  std::chrono::year_month_day to{};
  std::optional<int> top;            // top-level category position
  std::optional<std::string> nodes;  // "all" or "P,P,..."
  std::string out;
  bool utf8 = false;  // --encoding utf-8; code page 932 otherwise
};

struct CategoriesCommand {
  std::optional<int> top;
};

struct InitDbCommand {
  bool force = false;
};

struct ImportCategoriesCommand {};

using Command = std::variant<HelpCommand, VersionCommand, HarvestCommand, CategoriesCommand,
                             InitDbCommand, ImportCategoriesCommand>;

// Throws UsageError.
Command ParseCommandLine(const std::vector<std::string>& arguments);

// The text of `gleanory --help`.
extern const char kUsage[];

// The text of `gleanory --version`: the program's and the pattern engine's versions.
std::string VersionText();

}  // namespace gleanory::cli
