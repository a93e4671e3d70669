#!/usr/bin/env bash
# Builds Gleanory and runs it with the given arguments (default: --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target gleanory
[ $# -gt 0 ] || set -- --help
exec "$root/build/cli/gleanory" "$@"
