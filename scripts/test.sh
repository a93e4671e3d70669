#!/usr/bin/env bash
# Builds and runs every test: the plain build, the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, the tests that cross threads
# (every test named Threaded*, the shared compiled patterns among them) under
# ThreadSanitizer, and the fuzz targets (built with clang) replaying
# their corpora. Also builds the program in the Release configuration (-O3),
# whose optimiser warns about things the others do not see. Warnings are
# errors in every one of these builds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

configure_and_build() {  # <folder> <targets or "all"> <cmake options...>
  local dir="$root/$1" targets="$2"; shift 2
  echo "== $(basename "$dir")" >&2
  cmake -S "$root" -B "$dir" -G Ninja -DGLEANORY_WERROR=ON "$@" >/dev/null
  if [ "$targets" = all ]; then
    cmake --build "$dir" -j "$jobs"
  else
    cmake --build "$dir" -j "$jobs" --target $targets
  fi
}

run_build() {  # <folder> <cmake options...>
  configure_and_build "$1" all "${@:2}"
  ctest --test-dir "$root/$1" --output-on-failure -j "$jobs"
}

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
configure_and_build build-release all -DCMAKE_BUILD_TYPE=Release -DGLEANORY_TESTS=OFF \
  -DGLEANORY_BENCH=OFF
run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DGLEANORY_SANITIZE=ON -DGLEANORY_BENCH=OFF
configure_and_build build-tsan "harvest_tests cli_tests regex_tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLEANORY_TSAN=ON -DGLEANORY_BENCH=OFF
ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -R 'Threaded|CliTest'
configure_and_build build-fuzz fuzz_all -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGLEANORY_FUZZ=ON -DGLEANORY_SANITIZE=ON \
  -DGLEANORY_TESTS=OFF -DGLEANORY_BENCH=OFF
ctest --test-dir "$root/build-fuzz" --output-on-failure -R '^fuzz_'
