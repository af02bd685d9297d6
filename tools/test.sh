#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# suite, then the tests labelled ":sanitized" (platform core, engine and
# their neighbours; see docs/build.md) under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fuzzing run of the engine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/tools/deps.sh"

"$root/tools/build.sh" -DTAVIRO_TESTS=ON -DTAVIRO_BENCH=ON
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --no-tests=error

asan="$root/build-asan"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVIRO_SANITIZE=ON \
  -DTAVIRO_BENCH=OFF >/dev/null
cmake --build "$asan" --target sanitized_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$asan" -j "$jobs" --output-on-failure -L sanitized --no-tests=error

if [ -x "$root/tools/fuzz.sh" ]; then
  "$root/tools/fuzz.sh" 60
fi
