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
//   GLEANORY_HOME           folder that holds db/ (default: see DataHome)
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

// The folder that holds db/ (the category database, the settings file and
// the download file) for a program file in `programFolder`:
//   - GLEANORY_HOME when it is set;
//   - else `programFolder` when db/ exists there (a portable copy, or the
//     build folder), so such a copy keeps its data beside it;
//   - else $XDG_DATA_HOME/gleanory, or ~/.local/share/gleanory when that
//     variable is unset or not an absolute path (an installed program's
//     own folder is not writable).
// Throws std::invalid_argument when none of these can be worked out (no
// HOME and no XDG_DATA_HOME, and no db/ beside the program).
std::filesystem::path DataHome(const std::filesystem::path& programFolder);

}  // namespace gleanory
