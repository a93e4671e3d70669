#pragma once

#include <filesystem>
#include <string>

namespace gleanory {

// Where the site lives and how politely it is paced. Every front end and
// every test reads these from the environment through FromEnvironment():
//   GLEANORY_MAIN_HOST      main host (search and category pages), host or host:port
//   GLEANORY_QUESTION_HOST  question-page host, host or host:port
//   GLEANORY_CA_FILE        extra CA bundle (a test server's own certificate)
//   GLEANORY_PAUSE_MS       one number of milliseconds that replaces all three pauses
//   GLEANORY_HOME           folder that holds db/ (default: the program file's folder)
struct SiteConfig {
  std::string mainHost = "pondio.vexlo.co.jp";
  std::string questionHost = "detail.pondio.vexlo.co.jp";
  std::string caFile;  // empty: the system's CA store only
  int resultPagePauseMs = 500;
  int questionPagePauseMs = 800;
  int directoryPagePauseMs = 300;
  std::filesystem::path home;  // folder that holds db/

  // Reads the environment over the defaults. Throws std::invalid_argument
  // with a message naming the variable when a value is malformed.
  static SiteConfig FromEnvironment();
};

// The folder of the running program file.
std::filesystem::path ProgramFolder();

}  // namespace gleanory
