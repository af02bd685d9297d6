#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the X display
# named by DISPLAY. Until the wizard exists, the sample program of the
# platform is shown.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY (for a virtual one: Xvfb :1 & DISPLAY=:1 $0)." >&2
  exit 1
fi
"$root/tools/deps.sh"
"$root/tools/build.sh" -DTAVIRO_TESTS=OFF -DTAVIRO_BENCH=OFF
build="${TAVIRO_BUILD_DIR:-$root/build}"
app="$build/app/Taviro"
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
exec "$build/tools/sample/taviro_sample" "$@"
