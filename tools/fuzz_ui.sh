#!/usr/bin/env bash
# Fuzzes the component layer's readers of outside data: the style text reader,
# the Office look's whole style load, the registry readers, the grid's
# clipboard images and the stored button kinds one after the other, and beside them on a core of its own
# the masked edit. The given number of seconds (default 60) is the whole
# step's: the readers share it evenly, their starts and ends included, so a
# new reader does not lengthen the step, and the masked edit gets one
# reader's share. Built with clang (AddressSanitizer, UndefinedBehaviorSanitizer, leak
# checking) in the fuzz build folder (or TAVIRO_FUZZ_BUILD). Exits non-zero
# on any crash, leak, time-out or sanitizer report; the input that caused it
# is kept in the build folder's artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_only=0
if [ "${1:-}" = --build-only ]; then build_only=1; shift; fi
total=${1:-60}
readers=(foundation/style_text looks/style_load foundation/registry_values grid/grid_image controls/calculator toolbars/button_kinds controls/color_bar_archive planner/appointment_archive docking/group_record docking/dock_layout ribbon/ribbon_customization)
seconds=$(( total / ${#readers[@]} ))
[ "$seconds" -ge 5 ] || seconds=5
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
# Every reader and the masked edit are one program, reached through links
# named after them (fuzz_<reader> in its test folder).
cmake --build "$build" --target fuzz_ui
# --build-only: tools/fuzz.sh builds every target before its timed runs.
[ "$build_only" = 0 ] || exit 0
mkdir -p "$build/artifacts"

# The masked edit takes typed, pasted and set texts: it runs beside the two
# readers, so the step takes no longer.
mask_corpus=$(mktemp -d)
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/tests/ui/controls/fuzz_mask_edit" -max_total_time="$seconds" -max_len=1024 -len_control=0 -timeout=20 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$mask_corpus" &
mask_pid=$!
# Stop it (and drop its corpus) when a reader below fails first.
trap 'kill "$mask_pid" 2>/dev/null || true; rm -rf "$mask_corpus"' EXIT

# Each reader gets an even share of what is left of the step; libFuzzer
# overruns its time by about a second (start, final leak check), taken off.
end=$((SECONDS + total))
left_readers=${#readers[@]}
for target in "${readers[@]}"; do
  share=$(( (end - SECONDS) / left_readers - 1 ))
  [ "$share" -ge 2 ] || share=2
  left_readers=$((left_readers - 1))
  corpus=$(mktemp -d)
  # Seeds: the look's fixture texts; an image of each of the grid's formats.
  [ "$target" = looks/style_load ] && cp "$root"/tests/ui/looks/data/*.style "$corpus"/
  [ "$target" = grid/grid_image ] && cp "$root"/tests/ui/grid/fuzz/seeds/* "$corpus"/
  [ "$target" = planner/appointment_archive ] && cp "$root"/tests/ui/planner/fuzz/seeds/* "$corpus"/
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  TAVIRO_REGISTRY=:memory: \
    "$build/tests/ui/${target%%/*}/fuzz_${target#*/}" -max_total_time="$share" -max_len=4096 -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$corpus" || { rm -rf "$corpus"; exit 1; }
  rm -rf "$corpus"
done

mask_status=0
wait "$mask_pid" || mask_status=$?
rm -rf "$mask_corpus"
[ "$mask_status" -eq 0 ] || { echo "fuzz_mask_edit failed ($mask_status)" >&2; exit "$mask_status"; }
