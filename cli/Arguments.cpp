/*
 * Turns the argument list, whose first element is the command word, into one Command. Help and
 * version are recognised by their own words; each other command word has a parser that runs an
 * OptionList over the remaining words against a table of its known option names and then converts
 * and cross-checks the values into the command's struct. Every rejection is thrown as a UsageError
 * whose message quotes the offending argument, and nothing is printed here. The help text and the
 * version text also live here.
 */
#include "cli/Arguments.h"

#include <charconv>
#include <filesystem>
#include <map>

#include "regex/REVersion.h"

namespace gleanory::cli {

// Exit statuses 0 to 3 listed here are the values of the constants in cli/Commands.h, so the two
// must change together.
const char kUsage[] =
    "Usage:\n"
    "  gleanory            (no command) opens the desktop window\n"
    "  gleanory harvest --keyword TEXT [--any] [--sort 0..10]\n"
    "                   [--time any|24h|3d|7d|range --from yyyy/MM/dd --to yyyy/MM/dd]\n"
    "                   [--top N (--nodes P,P,...|all)] [--encoding cp932|utf-8]\n"
    "                   --out FILE\n"
    "  gleanory categories [--top N]\n"
    "  gleanory init-db [--force]\n"
    "  gleanory import-categories\n"
    "  gleanory --help | help\n"
    "  gleanory --version | -V\n"
    "\n"
    "Collects question-and-answer records from Vexlo!Pondio into a CSV file\n"
    "(code page 932, or UTF-8 with --encoding utf-8; CR LF).\n"
    "\n"
    "harvest     searches the site for the keyword (its words all required, or any\n"
    "            of them with --any) once per chosen category and writes one line per\n"
    "            question to FILE (\".csv\" is appended unless FILE ends in it).\n"
    "            --sort picks the site's sort\n"
    "            order (0 relevance, 1/2 newest/oldest question, 3/4 newest/oldest\n"
    "            update, 5/6 most/fewest answers, 7/8 most/fewest views, 9/10 most/\n"
    "            fewest thanks). Without --top every category is searched at once;\n"
    "            --top N picks a top-level category and --nodes the tree positions\n"
    "            under it (a middle category stands for all its sub-categories; \"all\"\n"
    "            takes every one). --encoding utf-8 writes FILE in UTF-8 with a\n"
    "            byte-order mark, keeping characters that code page 932 lacks\n"
    "            (emoji, ...), which cp932, the default, writes as look-alikes or \"?\".\n"
    "            An existing FILE is replaced only when the run writes a record\n"
    "            or ends with none found; FILE.XXXXXX.part holds the lines while\n"
    "            the run writes them. Ctrl-C, SIGTERM or SIGHUP stops the run and\n"
    "            keeps the records written so far; a second one ends at once,\n"
    "            keeping them too. A FILE that may not be written is refused.\n"
    "categories  lists the top-level categories with their numbers for --top, or with\n"
    "            --top N the tree under one of them with the positions for --nodes.\n"
    "init-db     creates the category database db/qvd_data.db (--force replaces an\n"
    "            existing one).\n"
    "import-categories\n"
    "            rebuilds the middle categories and sub-categories of the database\n"
    "            from the site's category directory; the old ones are kept when the\n"
    "            directory cannot be fetched or read.\n"
    "\n"
    "Exit status:\n"
    "  0    records written\n"
    "  1    nothing found (the file holds the header line only)\n"
    "  2    the site could not be reached (import-categories: or its directory read)\n"
    "  3    usage, configuration or database error, or a FILE that may not be\n"
    "       written\n"
    "  130  stopped by Ctrl-C (SIGINT)\n"
    "  143  stopped by SIGTERM (kill, the end of the session)\n"
    "  129  stopped by SIGHUP (the terminal closed)\n"
    "\n"
    "Environment:\n"
    "  GLEANORY_HOME           folder that holds db/ (default: the program's folder)\n"
    "  GLEANORY_MAIN_HOST      site's main host, host or host:port\n"
    "  GLEANORY_QUESTION_HOST  site's question-page host, host or host:port\n"
    "  GLEANORY_CA_FILE        extra CA bundle to trust (a test server's certificate)\n"
    "  GLEANORY_PAUSE_MS       one pause in ms that replaces all three pauses\n";

// GLEANORY_VERSION is joined with operator+ onto a std::string, so it must be a string literal or
// a char pointer; the result is two newline-terminated lines.
std::string VersionText() {
  return std::string("gleanory ") + GLEANORY_VERSION + "\npattern engine " + kRegexEngineVersion +
         "\n";
}

namespace {

// Appended to the messages where reading the usage text is the likely remedy.
const char kSeeHelp[] = " (see gleanory --help)";

// The options of one command: name -> value, or "" for a flag.
class OptionList {
 public:
  // Starts at `first` (1 skips the command word). `known` maps each accepted name to whether it
  // takes a value. Any other word throws, including a stray positional word. A name given twice
  // throws even when both values agree. A value option in last place throws. The value is always
  // the next word taken verbatim, so "--keyword --any" sets keyword to "--any" and leaves --any
  // unset.
  OptionList(const std::vector<std::string>& arguments, std::size_t first,
             const std::map<std::string, bool>& known) {
    for (std::size_t i = first; i < arguments.size(); ++i) {
      const std::string& name = arguments[i];
      const auto option = known.find(name);
      if (option == known.end()) throw UsageError("unknown argument \"" + name + "\"" + kSeeHelp);
      if (values_.count(name) != 0) throw UsageError(name + " is given twice");
      std::string value;
      if (option->second) {
        if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value" + kSeeHelp);
        value = arguments[++i];
      }
      // A flag is stored with an empty value, so Has tells whether it was given, and Value on a
      // flag returns "".
      values_[name] = value;
    }
  }

  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  // Uses at(), which throws std::out_of_range for an absent name, so callers test Has first.
  const std::string& Value(const std::string& name) const { return values_.at(name); }

 private:
  std::map<std::string, std::string> values_;
};

bool ReadWholeNumber(const std::string& text, int& value) {
  // from_chars takes a leading '-' but not '+' or spaces, and it must consume the whole text. So
  // "12x" fails at 'x', "-3" gives -3, and a number beyond int's range fails with
  // result_out_of_range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The range is inclusive: with 0..10, "--sort 10" passes and "--sort 11" throws, naming both
// bounds.
int ParseNumber(const std::string& option, const std::string& text, int low, int high) {
  int value = 0;
  if (!ReadWholeNumber(text, value) || value < low || value > high)
    throw UsageError(option + " must be a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + text + "\"");
  return value;
}

// --top: its range depends on the database, and the command checks it.
int ParseTopLevelNumber(const std::string& text) {
  int value = 0;
  if (!ReadWholeNumber(text, value))
    throw UsageError("--top must be a whole number (see gleanory categories), not \"" + text +
                     "\"");
  return value;
}

std::chrono::year_month_day ParseDate(const std::string& option, const std::string& text) {
  // The shape is checked before any conversion: exactly 10 characters, '/' at indexes 4 and 7 and
  // digits elsewhere. So "2024/1/5" is refused, and stoi below only ever sees digits.
  bool wellFormed = text.size() == 10;
  for (std::size_t i = 0; wellFormed && i < text.size(); ++i)
    wellFormed = (i == 4 || i == 7) ? text[i] == '/' : (text[i] >= '0' && text[i] <= '9');
  if (!wellFormed)
    throw UsageError(option + " must be a date written yyyy/MM/dd, not \"" + text + "\"");
  const int y = std::stoi(text.substr(0, 4));
  const unsigned m = static_cast<unsigned>(std::stoi(text.substr(5, 2)));
  const unsigned d = static_cast<unsigned>(std::stoi(text.substr(8, 2)));
  const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m),
                                         std::chrono::day(d)};
  // ok() refuses values that are well formed but impossible, such as month 13 or day 31 of a
  // 30-day month.
  if (!date.ok()) throw UsageError(option + " names no calendar day: \"" + text + "\"");
  return date;
}

int ParseTimeRange(const std::string& text) {
  // These codes are the ones listed for HarvestCommand::timeRange, and ParseHarvest tests for 5 to
  // mean "range".
  static const std::map<std::string, int> ranges = {
      {"any", 1}, {"24h", 2}, {"3d", 3}, {"7d", 4}, {"range", 5}};
  const auto range = ranges.find(text);
  if (range == ranges.end())
    throw UsageError("--time must be any, 24h, 3d, 7d or range, not \"" + text + "\"");
  return range->second;
}

HarvestCommand ParseHarvest(const std::vector<std::string>& arguments) {
  const OptionList options(arguments, 1,
                           {{"--keyword", true},
                            {"--any", false},
                            {"--sort", true},
                            {"--time", true},
                            {"--from", true},
                            {"--to", true},
                            {"--top", true},
                            {"--nodes", true},
                            {"--encoding", true},
                            {"--out", true}});
  HarvestCommand command;
  // The required options are checked before any value is parsed, so a missing --keyword is
  // reported ahead of a bad --sort.
  if (!options.Has("--keyword"))
    throw UsageError(std::string("harvest needs --keyword") + kSeeHelp);
  if (!options.Has("--out")) throw UsageError(std::string("harvest needs --out FILE") + kSeeHelp);
  command.keyword = options.Value("--keyword");
  command.out = options.Value("--out");
  // filename() is empty for "" and for a path ending in a separator such as "out/", so those are
  // refused.
  if (std::filesystem::path(command.out).filename().empty())
    throw UsageError("--out must name a file, not \"" + command.out + "\"");
  command.matchAny = options.Has("--any");
  if (options.Has("--sort")) command.sort = ParseNumber("--sort", options.Value("--sort"), 0, 10);
  if (options.Has("--time")) command.timeRange = ParseTimeRange(options.Value("--time"));
  const bool range = command.timeRange == 5;
  // --from and --to must be present exactly when the range is 5. For example, "--time 7d --from X"
  // throws, and so does "--time range" with only --from. Their order is not compared here.
  if (range != options.Has("--from") || range != options.Has("--to"))
    throw UsageError("--from and --to go with --time range, and --time range needs both");
  if (range) {
    command.from = ParseDate("--from", options.Value("--from"));
    command.to = ParseDate("--to", options.Value("--to"));
  }
  if (options.Has("--encoding")) {
    const std::string& encoding = options.Value("--encoding");
    if (encoding != "cp932" && encoding != "utf-8")
      throw UsageError("--encoding must be cp932 or utf-8, not \"" + encoding + "\"");
    command.utf8 = encoding == "utf-8";
  }
  // --top 0 passes here and means every category at once; the upper bound is left to the command.
  if (options.Has("--top")) command.top = ParseTopLevelNumber(options.Value("--top"));
  if (options.Has("--nodes")) {
    // --nodes needs a non-zero --top because positions belong to one top-level category's tree.
    // The list itself is parsed by the harvest command.
    if (!command.top || *command.top == 0)
      throw UsageError("--nodes needs --top N with a top-level category (see gleanory categories)");
    command.nodes = options.Value("--nodes");
  }
  return command;
}

CategoriesCommand ParseCategories(const std::vector<std::string>& arguments) {
  // Only --top is accepted, and 0 passes here; RunCategoriesCommand demands 1 or more.
  const OptionList options(arguments, 1, {{"--top", true}});
  CategoriesCommand command;
  if (options.Has("--top")) command.top = ParseTopLevelNumber(options.Value("--top"));
  return command;
}

InitDbCommand ParseInitDb(const std::vector<std::string>& arguments) {
  // --force is a flag and takes no value.
  const OptionList options(arguments, 1, {{"--force", false}});
  return InitDbCommand{options.Has("--force")};
}

ImportCategoriesCommand ParseImportCategories(const std::vector<std::string>& arguments) {
  const OptionList options(arguments, 1, {});  // takes no options: rejects any argument
  return ImportCategoriesCommand{};
}

}  // namespace

Command ParseCommandLine(const std::vector<std::string>& arguments) {
  // An empty list is refused here. Options placed before the command word are read as the command,
  // so "--keyword x harvest" gives unknown command "--keyword".
  if (arguments.empty()) throw UsageError(std::string("no command given") + kSeeHelp);
  const std::string& name = arguments.front();
  // Help and version are accepted only as the sole argument.
  if (name == "--help" || name == "-h" || name == "help") {
    if (arguments.size() > 1) throw UsageError(name + " takes no arguments");
    return HelpCommand{};
  }
  if (name == "--version" || name == "-V") {
    if (arguments.size() > 1) throw UsageError(name + " takes no arguments");
    return VersionCommand{};
  }
  if (name == "harvest") return ParseHarvest(arguments);
  if (name == "categories") return ParseCategories(arguments);
  if (name == "init-db") return ParseInitDb(arguments);
  if (name == "import-categories") return ParseImportCategories(arguments);
  throw UsageError("unknown command \"" + name + "\"" + kSeeHelp);
}

}  // namespace gleanory::cli
