#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"
"$root/tools/build.sh" -DTAVIRO_TESTS=OFF -DTAVIRO_BENCH=OFF
app="${TAVIRO_BUILD_DIR:-$root/build}/app/Taviro"
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Built the libraries and tools in ${TAVIRO_BUILD_DIR:-$root/build}; the wizard program is not part of this build yet."
