#!/usr/bin/env bash
# Fuzzes the PDF rebuilding engine: builds its libFuzzer target with clang
# (AddressSanitizer, UndefinedBehaviorSanitizer, leak checking) in its own
# build folder and runs it for the given number of seconds (default 60) over
# the seed corpus. Exits non-zero on any crash, leak, time-out or sanitizer
# report; the input that caused it is kept in build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVIRO_FUZZ=ON -DTAVIRO_TESTS=ON -DTAVIRO_BENCH=OFF -DTAVIRO_UNITY=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target fuzz_repair_file

# The corpus grows in a scratch folder; the seeds in the tree stay as they are.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root"/tests/pdf/fuzz/seeds/* "$corpus"/
mkdir -p "$build/artifacts"

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/tests/pdf/fuzz_repair_file" -max_total_time="$seconds" -max_len=65536 -timeout=60 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$corpus"

# The component layer's readers of outside data (style texts, registry
# values), 20 seconds each.
"$root/tools/fuzz_ui.sh" 20
