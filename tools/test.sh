#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# suite, then the tests labelled ":sanitized" (the readers of outside data
# and the platform core; see docs/build.md) under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fuzzing run of the engine and of
# the component layer's readers. Ends with the compiler cache's hit rate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Wall-clock seconds of each step, printed at the end with the cache's hit
# rate (docs/build.md's tables come from these lines).
steps=""
step_start=$SECONDS
step_done() {
  steps="$steps$(printf '%-22s %4d s' "$1" $((SECONDS - step_start)))\n"
  step_start=$SECONDS
}
"$root/tools/deps.sh"
step_done "dependencies"
# The tests run in one locale whatever the caller's: the platform's user
# locale follows the environment (tests of other locales set their own).
export LC_ALL=C.UTF-8

# Each compile of this run notes its cache result here; the hit rate is
# printed at the end. The builds name the checkout as ccache's base folder
# (CMakeLists.txt), so a clone in another folder hits what this one built.
mkdir -p "$root/build"
export CCACHE_STATSLOG="$root/build/ccache-run.log"
rm -f "$CCACHE_STATSLOG"
cache_report() {
  printf "== steps (wall clock):\n$steps%-22s %4d s\n" "whole run" "$SECONDS"
  if [ -s "$CCACHE_STATSLOG" ]; then
    echo "== compiler cache, this run:"
    ccache --show-log-stats
  else
    echo "== compiler cache: not used in this run"
  fi
}
# ctest starts the costliest tests first by the times of the build folder's
# last run (CTestCostData.txt). A fresh folder takes them from the last run
# of any checkout on this machine, kept beside the compiler cache, so a
# clone's first run does not end on a long test that started last.
costs="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/taviro"
# Neither may fail the run: the times only order it.
seed_costs() { # <build folder> <name>
  local data="$1/Testing/Temporary/CTestCostData.txt"
  if [ ! -s "$data" ] && [ -s "$costs/$2.txt" ]; then
    { mkdir -p "$(dirname "$data")" && cp "$costs/$2.txt" "$data"; } 2>/dev/null || true
  fi
}
keep_costs() { # <build folder> <name>
  local data="$1/Testing/Temporary/CTestCostData.txt"
  if [ -s "$data" ]; then
    { mkdir -p "$costs" && cp "$data" "$costs/$2.txt.$$" && mv "$costs/$2.txt.$$" "$costs/$2.txt"; } 2>/dev/null || true
  fi
}
asan_pid=""
stop_asan_build() {
  if [ -n "$asan_pid" ]; then kill -- -"$asan_pid" 2>/dev/null || true; fi
}
trap 'stop_asan_build; cache_report' EXIT

# One clang build with the sanitizers serves the sanitized tests and the fuzz
# targets: the libraries compile once for both (docs/build.md). It runs
# beside the ordinary build and its tests at the lowest priority, in a
# process group of its own: it takes the cores they leave idle (the
# build's serial compiles and links, tests waiting on a display or a child
# program) and yields them otherwise. Its output goes to a log, printed
# when it fails.
asan="$root/build-asan"
asan_log="$root/build/sanitizer-build.log"
set -m
(
  nice -n 19 cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTAVIRO_SANITIZE=ON -DTAVIRO_FUZZ=ON -DTAVIRO_BENCH=OFF >/dev/null &&
  nice -n 19 cmake --build "$asan" --target sanitized_tests fuzz_repair_file fuzz_ui
) >"$asan_log" 2>&1 &
asan_pid=$!
set +m

# Without debug information unless asked for (TAVIRO_DEBUG_INFO=ON): the
# run reads none, and it is a quarter of the libraries' compile time.
"$root/tools/build.sh" -DTAVIRO_TESTS=ON -DTAVIRO_BENCH=ON -DTAVIRO_DEBUG_INFO="${TAVIRO_DEBUG_INFO:-OFF}"
step_done "full build"
seed_costs "$root/build" tests
# One more test than cores: the wizard's tests on the display wait on the
# display server and the programs they start for most of their time (the
# on-screen run: 13 s, 4 s of it on a core). The sanitized tests below
# keep their cores busy and run one a core.
ctest --test-dir "$root/build" -j "$((jobs + 1))" --output-on-failure --no-tests=error
keep_costs "$root/build" tests
step_done "full test run"

# What the sanitizer build has left, now with the cores to itself.
if ! wait "$asan_pid"; then
  asan_pid=""
  echo "== the sanitizer build failed; the end of its log ($asan_log):"
  tail -n 60 "$asan_log"
  exit 1
fi
asan_pid=""
step_done "sanitizer build"
# Without symbolizing: matching the leak suppressions made every test process
# start the symbolizer, which loads the program's debug information (about
# half a second a test). The checks are the same; tests that fail run once
# more with symbolized reports.
seed_costs "$asan" sanitized-tests
if ! ASAN_OPTIONS=detect_leaks=1:symbolize=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$asan" -j "$jobs" --output-on-failure -L sanitized --no-tests=error; then
  echo "== the failed sanitized tests again, with symbolized reports:"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$asan" --rerun-failed --output-on-failure || true
  exit 1
fi
keep_costs "$asan" sanitized-tests
step_done "sanitized tests"

TAVIRO_FUZZ_BUILD="$asan" "$root/tools/fuzz.sh" 60
step_done "fuzzing"
