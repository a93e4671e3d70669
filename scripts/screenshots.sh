#!/usr/bin/env bash
# Takes the pictures in docs/: the window drawn under Xvfb (or on Qt's
# offscreen platform where Xvfb is missing) with the Debian Japanese font and
# Qt's Japanese texts, at start (window-start.png), the save dialog
# (save-dialog.png), during a run against the local test site
# (window-running.png) and the question that ends the run
# (completion-question.png).
# Usage: scripts/screenshots.sh [build folder, default build]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/${1:-build}"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target app_screenshots -j 2
tool="$build/tests/app/app_screenshots"
if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" "$tool" "$root/docs"
else
  QT_QPA_PLATFORM=offscreen "$tool" "$root/docs"
fi
