#pragma once

namespace gleanory::cli {

// Exit status of a run ended by Ctrl-C.
constexpr int kInterruptedExit = 130;

// From now on the first Ctrl-C (SIGINT) only sets a flag that the main
// thread polls; a second one ends the program at once with status 130.
void InstallInterruptHandler();

// Whether Ctrl-C has been pressed since InstallInterruptHandler.
bool InterruptRequested();

}  // namespace gleanory::cli
