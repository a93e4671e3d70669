#!/usr/bin/env bash
# Builds and runs every test: the plain build, the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets
# (built with clang) replaying their corpora.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

run_build() {  # <folder> <cmake options...>
  local dir="$root/$1"; shift
  echo "== $(basename "$dir")" >&2
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DGLEANORY_SANITIZE=ON -DGLEANORY_BENCH=OFF
run_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DGLEANORY_FUZZ=ON -DGLEANORY_SANITIZE=ON \
  -DGLEANORY_TESTS=OFF -DGLEANORY_BENCH=OFF
