/*
 * Dispatches the program. With no arguments it opens the desktop window; otherwise it parses the
 * arguments into a Command variant, runs the matching handler, and prints any std::exception to
 * stderr before exiting with kFailureExit.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/DesktopApp.h"
#include "cli/Arguments.h"
#include "cli/Commands.h"

namespace {

using namespace gleanory::cli;

int Run(const Command& command) {
  if (std::holds_alternative<HelpCommand>(command)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (std::holds_alternative<VersionCommand>(command)) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  if (const auto* harvest = std::get_if<HarvestCommand>(&command))
    return RunHarvestCommand(*harvest);
  if (const auto* categories = std::get_if<CategoriesCommand>(&command))
    return RunCategoriesCommand(*categories);
  if (const auto* initDb = std::get_if<InitDbCommand>(&command)) return RunInitDbCommand(*initDb);
  // Every alternative not tested above falls through to the category import, so each new Command
  // alternative needs its own check here.
  return RunImportCategoriesCommand();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return gleanory::RunDesktopApp(argc, argv);  // no command: the window
  try {
    return Run(ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const std::exception& error) {
    // Usage errors, store errors naming the file and what to do, malformed
    // settings in the environment.
    std::fprintf(stderr, "gleanory: %s\n", error.what());
  }
  // Reached only after a caught exception; a handler's own return value goes straight out through
  // the try.
  return kFailureExit;
}
