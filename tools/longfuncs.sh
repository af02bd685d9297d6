#!/bin/sh
# Lists the functions longer than a limit (default 120 lines, from the first
# line of the definition to its closing brace) in the C++ sources under the
# given folders (default ui and app), longest first. Uses universal ctags'
# end-line field.
# Usage: tools/longfuncs.sh [folder...]   LIMIT=100 tools/longfuncs.sh ui
limit=${LIMIT:-120}
cd "$(dirname "$0")/.." || exit 1
[ $# -gt 0 ] || set -- ui app
find "$@" \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 ctags -x --_xformat='%N|%n|%e|%F' --kinds-c++=f --fields=+ne --language-force=C++ 2>/dev/null |
  awk -F'|' -v lim="$limit" '$3 != "" { n = $3 - $2 + 1; if (n > lim) printf "%5d  %s:%d  %s\n", n, $4, $2, $1 }' |
  sort -rn
