#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (Xvfb, on a display number
# it picks itself) and ends the server after it. Exits 77 (a skipped test)
# when Xvfb is not installed or does not come up.
set -u
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed (tools/deps.sh installs it)" >&2; exit 77; }
dir=$(mktemp -d) || exit 1
mkfifo "$dir/number" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/number" >/dev/null 2>&1 &
server=$!
number=""
read -r -t 10 number <"$dir/number"
rm -rf "$dir"
if [ -z "$number" ]; then
  kill "$server" 2>/dev/null
  echo "Xvfb did not come up" >&2
  exit 77
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
