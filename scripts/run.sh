#!/usr/bin/env bash
# Builds Gleanory and runs it with the given arguments. Without arguments it
# opens the window on a desktop, and prints the command-line help elsewhere.
# Creates the category database (gleanory init-db) when it is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target gleanory
program="$root/build/cli/gleanory"
home="${GLEANORY_HOME:-$(dirname "$program")}"
[ -f "$home/db/qvd_data.db" ] || "$program" init-db
[ $# -gt 0 ] || [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || set -- --help
exec "$program" "$@"
