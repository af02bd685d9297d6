#!/usr/bin/env bash
# Installs what is missing, builds, and starts the wizard on the X display
# named by DISPLAY.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY (for a virtual one: Xvfb :1 & DISPLAY=:1 $0)." >&2
  exit 1
fi
"$root/tools/deps.sh"
"$root/tools/build.sh" -DTAVIRO_TESTS=OFF -DTAVIRO_BENCH=OFF
build="${TAVIRO_BUILD_DIR:-$root/build}"
exec "$build/app/Taviro" "$@"
