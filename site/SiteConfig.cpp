/*
 * Builds a SiteConfig from environment variables, keeping the defaults for those that are unset or
 * empty, and works out the data folder. Host and pause values are checked before they are stored,
 * and the first malformed one throws std::invalid_argument naming its variable. The home folder is
 * resolved last, so DataHome's own error can only come after every other value has passed.
 */
#include "site/SiteConfig.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace gleanory {
namespace {

const char* EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? value : nullptr;
}

// "host" or "host:port" with a port of 1..65535; no scheme, path or blanks.
void CheckHost(const char* name, const std::string& value) {
  auto fail = [&] {
    throw std::invalid_argument(std::string(name) + " must be host or host:port, not \"" + value +
                                "\"");
  };
  // rfind takes the last colon, so only the text after it is checked as a port, and a leading
  // colon (no host) fails; "example:8080" passes with port 8080.
  if (value.find_first_of("/ \t?#@") != std::string::npos) fail();
  const auto colon = value.rfind(':');
  if (colon == 0) fail();
  if (colon != std::string::npos) {
    const std::string port = value.substr(colon + 1);
    // At most five digits keeps stoi within int range; "0" or "99999" then fails the range check.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
      fail();
    const int number = std::stoi(port);
    if (number < 1 || number > 65535) fail();
  }
}

int ParsePause(const char* name, const std::string& value) {
  // strtol sets errno only on overflow, so it is cleared first; the end checks reject "" and
  // trailing text such as "500ms".
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(value.c_str(), &end, 10);
  if (end == value.c_str() || *end != '\0' || errno != 0 || number < 0 || number > 600000)
    throw std::invalid_argument(std::string(name) +
                                " must be a whole number of milliseconds (0..600000), not \"" +
                                value + "\"");
  return static_cast<int>(number);
}

}  // namespace

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the current folder stands in for the program's folder.
  return error ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path DataHome(const std::filesystem::path& programFolder) {
  if (const char* home = EnvValue("GLEANORY_HOME")) return home;
  std::error_code error;
  if (std::filesystem::is_directory(programFolder / "db", error)) return programFolder;
  // XDG base directories: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* data = EnvValue("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
    return std::filesystem::path(data) / "gleanory";
  if (const char* user = EnvValue("HOME"))
    return std::filesystem::path(user) / ".local" / "share" / "gleanory";
  throw std::invalid_argument(
      "no folder for the category database: set GLEANORY_HOME, XDG_DATA_HOME or HOME");
}

SiteConfig SiteConfig::FromEnvironment() {
  SiteConfig config;
  if (const char* v = EnvValue("GLEANORY_MAIN_HOST")) {
    CheckHost("GLEANORY_MAIN_HOST", v);
    config.mainHost = v;
  }
  if (const char* v = EnvValue("GLEANORY_QUESTION_HOST")) {
    CheckHost("GLEANORY_QUESTION_HOST", v);
    config.questionHost = v;
  }
  if (const char* v = EnvValue("GLEANORY_CA_FILE")) {
    if (!std::filesystem::is_regular_file(v))
      throw std::invalid_argument(std::string("GLEANORY_CA_FILE names no readable file: \"") + v +
                                  "\"");
    config.caFile = v;
  }
  if (const char* v = EnvValue("GLEANORY_PAUSE_MS")) {
    const int pause = ParsePause("GLEANORY_PAUSE_MS", v);
    // The single value replaces all three pauses alike.
    config.resultPagePauseMs = config.questionPagePauseMs = config.directoryPagePauseMs = pause;
  }
  config.home = DataHome(ProgramFolder());
  return config;
}

}  // namespace gleanory
