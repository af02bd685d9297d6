#!/usr/bin/env bash
# Installs what is missing, builds, and starts the wizard on the X display
# named by DISPLAY. It prints one line a stage and the build's progress; the
# full output goes to a log file it names, whose end it prints on failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TAVIRO_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY (for a virtual one: Xvfb :1 & DISPLAY=:1 $0)." >&2
  exit 1
fi
mkdir -p "$build"
log="$build/run.log"
: >"$log"
echo "Log: $log"

fail() {
  echo
  echo "Failed while $1. The end of the log:" >&2
  tail -n 40 "$log" >&2
  echo "Full log: $log" >&2
  exit 1
}

# Reads the build's output and shows "n of N steps": on one line that is
# rewritten on a terminal, else a line at every tenth of the way.
progress() {
  local line n total tenth last=-1 shown=0
  while IFS= read -r line; do
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      n=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      [ "$n" -gt 0 ] || continue
      if [ -t 1 ]; then
        printf '\r  %d of %d steps' "$n" "$total"
        shown=1
      else
        tenth=$((n * 10 / total))
        if [ "$tenth" -ne "$last" ]; then
          last=$tenth
          printf '  %d of %d steps\n' "$n" "$total"
        fi
      fi
    elif [[ $line == "ninja: no work to do." ]]; then
      echo "  up to date"
    fi
  done
  if [ "$shown" -eq 1 ]; then echo; fi
}

echo "[1/4] Checking the packages the program needs"
"$root/tools/deps.sh" >>"$log" 2>&1 || fail "installing packages"

echo "[2/4] Configuring the build in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIRO_TESTS=OFF -DTAVIRO_BENCH=OFF \
  >>"$log" 2>&1 || fail "configuring"

echo "[3/4] Building"
cmake --build "$build" -- -k 0 2>&1 | tee -a "$log" | progress || fail "building"

echo "[4/4] Starting the wizard"
# In its own folder, where its help file lies: the program looks for its
# help in the folder it is started in.
cd "$build/app"
exec ./Taviro "$@"
