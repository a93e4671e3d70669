#!/usr/bin/env bash
# Builds Gleanory and runs it with the given arguments (default: --help).
# Creates the category database (gleanory init-db) when it is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target gleanory
program="$root/build/cli/gleanory"
home="${GLEANORY_HOME:-$(dirname "$program")}"
[ -f "$home/db/qvd_data.db" ] || "$program" init-db
[ $# -gt 0 ] || set -- --help
exec "$program" "$@"
