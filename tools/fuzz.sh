#!/usr/bin/env bash
# Fuzzes the PDF rebuilding engine: builds its libFuzzer target with clang
# (AddressSanitizer, UndefinedBehaviorSanitizer, leak checking) in its own
# build folder, or in TAVIRO_FUZZ_BUILD, and runs it for the given number of
# seconds (default 60) over the seed corpus, with tools/fuzz_ui.sh beside it.
# Exits non-zero on any crash, leak, time-out or sanitizer report; the input
# that caused it is kept in the build folder's artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
# TAVIRO_FUZZ_BUILD names a build that is already configured for fuzzing
# (tools/test.sh's sanitizer build); without it the fuzz targets get a
# build folder of their own.
build=${TAVIRO_FUZZ_BUILD:-}
if [ -z "$build" ]; then
  build="$root/build-fuzz"
  flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVIRO_FUZZ=ON -DTAVIRO_TESTS=ON -DTAVIRO_BENCH=OFF -DTAVIRO_UNITY=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
fi
# The component layer's fuzz targets too: they run beside this one below.
cmake --build "$build" --target fuzz_repair_file fuzz_style_text fuzz_style_load fuzz_registry_values fuzz_mask_edit fuzz_grid_image fuzz_calculator fuzz_group_record

# The corpus grows in a scratch folder; the seeds in the tree stay as they are.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root"/tests/pdf/fuzz/seeds/* "$corpus"/
mkdir -p "$build/artifacts"

# The component layer's readers of outside data and its masked edit run
# at the same time as the engine's target and as long; their output
# follows the engine's.
ui_log="$build/fuzz_ui.log"
"$root/tools/fuzz_ui.sh" "$seconds" >"$ui_log" 2>&1 &
ui_pid=$!

status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/tests/pdf/fuzz_repair_file" -max_total_time="$seconds" -max_len=65536 -timeout=60 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$corpus" || status=$?

ui_status=0
wait "$ui_pid" || ui_status=$?
cat "$ui_log"
[ "$ui_status" -eq 0 ] || echo "fuzz_ui.sh failed ($ui_status)" >&2
[ "$status" -eq 0 ] || exit "$status"
exit "$ui_status"
