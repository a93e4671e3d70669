#pragma once

namespace gleanory {

// The desktop program: takes the single-instance lock (a second copy ends
// at once, silently, with 1), opens the main window and runs until it
// closes; 0 then.
int RunDesktopApp(int argc, char** argv);

}  // namespace gleanory
